#pragma once
#include <string_view>

namespace ql {

class AudioSource;
class GameObject;

class KitAudio {
 public:
  // Plays a clip once, positioned at the object (its own audio source, added when missing).
  // An empty clip name plays nothing.
  static void playAt(GameObject& where, std::string_view clip, float volume = 1.0f);
};

}  // namespace ql
