/*
 * Answers the kit's basic questions about an agent: whom it fights, whether it is still in the
 * fight, and what it navigates with.
 */
#include "platform/kit/NpcAgent.h"

#include "platform/kit/BodyDamage.h"
#include "platform/nav/NavMeshAgent.h"

namespace ql {

bool NpcAgent::hostile(int a, int b) {
  auto fighter = [](int f) { return f >= 1 && f <= 3; };
  return fighter(a) && fighter(b) && a != b;
}

bool NpcAgent::standing() const {
  if (!isActiveAndEnabled()) return false;
  const BodyDamage* b = getComponent<BodyDamage>();
  // An agent without a BodyDamage counts as standing while active.
  return !b || (!b->dead && b->hitPoints > 0);
}

NavMeshAgent* NpcAgent::navAgent() const { return getComponent<NavMeshAgent>(); }

}  // namespace ql
