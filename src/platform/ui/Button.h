#pragma once
// A button: when interactable, a click calls each handler of `onClick` by name, in order.
//
// A keyboard or a controller reaches buttons through a focus (see UiFocus): `defaultFocus`
// marks the one the focus starts on when its screen is up, `back` the one Esc or the
// controller's B presses (a screen's Back, a dialog's No).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<CallBinding> onClick;
  bool defaultFocus = false;
  bool back = false;
  bool pressed = false;  // held down right now (drawn as pressed)
  bool focused = false;  // the keyboard's and controller's focus is on it (drawn with a ring)

  // What a tap does; false when the button ignores it (not interactable or not active).
  bool click();
};

// Calls `binding` on the first component of its target that has the handler.
bool invokeBinding(const CallBinding& binding, Log* log);

}  // namespace ql
