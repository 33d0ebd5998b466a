#pragma once
// What the keyboard and the controller say to a menu: arrows, the D-pad and the left stick move
// the focus; Enter (the keypad's too), Space and A press; Esc and B go back. The stick moves
// once each time it is pushed past half way, and again only after it came back near the middle.
#include <optional>

#include "platform/input/InputEvent.h"

namespace ql {

enum class MenuNav { Up, Down, Left, Right, Press, Back };

class MenuNavInput {
 public:
  static constexpr float kPush = 0.5f;     // a stick further out than this moves the focus
  static constexpr float kRelease = 0.3f;  // and must come back inside this before it moves again

  // The menu's meaning of `e`, if it has one. Feed every event: the stick's state follows them.
  std::optional<MenuNav> translate(const InputEvent& e);

 private:
  bool pushedX_ = false, pushedY_ = false;
};

}  // namespace ql
