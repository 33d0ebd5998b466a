#pragma once
// The fixed desktop and controller bindings: which key, mouse button or controller button
// presses which game button, and which keys push the movement axes.
#include <optional>

#include "platform/input/InputEvent.h"
#include "platform/input/InputNames.h"

namespace ql {

std::optional<InputButton> buttonForKey(Key k);
std::optional<InputButton> buttonForMouse(MouseButton b);
std::optional<InputButton> buttonForPad(PadButton b);
// Keys and controller buttons that also press a panel's main button (Submit), beside what they
// do in play: Enter (the keypad's too), Space and the controller's A.
bool submits(Key k);
bool submits(PadButton b);

// Movement keys: +1 or -1 along Horizontal (x) or Vertical (y), 0 for other keys.
struct KeyMove {
  int x = 0;
  int y = 0;
};
KeyMove moveForKey(Key k);

}  // namespace ql
