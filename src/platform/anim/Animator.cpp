#include "platform/anim/Animator.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

bool Animator::consumeTrigger(std::string_view name) {
  auto it = triggers_.find(std::string(name));
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

QL_REFLECT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
}

}  // namespace ql
