#pragma once
// The menu's full screens (arsenal, store, spin wheel, quests): a button opens screen i over the
// hidden main panel, and the main panel comes back when the screen closes, whether through
// close_fn or through the screen's own back button (a screen made from a template cannot name
// the menu's objects).
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class AudioSource;

class MenuScreens : public Component {
 public:
  Ref<GameObject> main_menu;
  std::vector<Ref<GameObject>> screens;
  Ref<AudioSource> tap_sound;

  void Start() override;
  void LateUpdate() override;

  void open_fn(int i);
  void close_fn(int i);

 private:
  GameObject* screen(int i);
  void tap();
  std::vector<bool> wasOpen_;
};

}  // namespace ql
