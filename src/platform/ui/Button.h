#pragma once
// A button: when interactable, a click calls each handler of `onClick` by name, in order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<CallBinding> onClick;
  bool pressed = false;  // held down right now (drawn as pressed)

  // What a tap does; false when the button ignores it (not interactable or not active).
  bool click();
};

// Calls `binding` on the first component of its target that has the handler.
bool invokeBinding(const CallBinding& binding, Log* log);

}  // namespace ql
