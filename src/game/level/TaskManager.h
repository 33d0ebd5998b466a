#pragma once
// One mission text of the briefing, typed letter by letter on game time; its continue button
// appears one second after the last letter.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class Text;

class TaskManager : public Component {
 public:
  Ref<Text> taskDescription;       // receives the letters; starts empty
  std::string task;                // the text to type
  std::string taskKey;             // when set, the text of this key in the player's language instead
  Ref<GameObject> next;            // the continue button
  int charIndex = 0;               // byte offset of the next letter in `task`
  float NextChrecterTime = 0.05f;  // game seconds before each letter
  static Ref<TaskManager> instance;

  static constexpr float kButtonDelay = 1.0f;

  void Awake() override;
  void OnEnable() override;

  void TypeTask(std::string text);
  void cutscene_end();

 private:
  Routine typewriter(std::string text);
};

}  // namespace ql
