#include "platform/kit/NpcAgent.h"

#include "platform/nav/NavMeshAgent.h"

namespace ql {

bool NpcAgent::hostile(int a, int b) {
  auto fighter = [](int f) { return f >= 1 && f <= 3; };
  return fighter(a) && fighter(b) && a != b;
}

NavMeshAgent* NpcAgent::navAgent() const { return getComponent<NavMeshAgent>(); }

}  // namespace ql
