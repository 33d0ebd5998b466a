/*
 * Gives indexed access to a list of waypoint objects, which Awake fills from the children unless
 * it was set beforehand.
 */
#include "platform/kit/WaypointRoute.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

void WaypointRoute::Awake() {
  if (!wayPoints.empty()) return;
  for (Transform* c : transform().children()) wayPoints.emplace_back(&c->gameObject());
}

bool WaypointRoute::position(int index, Vec3& out) const {
  // On failure out is left untouched, so callers must check the result.
  if (index < 0 || index >= count()) return false;
  GameObject* g = wayPoints[static_cast<size_t>(index)].get();
  if (!g) return false;
  out = g->transform().position();
  return true;
}

int WaypointRoute::indexOf(const GameObject* w) const {
  // A null argument never matches, not even an empty slot.
  for (int i = 0; i < count(); ++i)
    if (w && wayPoints[static_cast<size_t>(i)].get() == w) return i;
  return -1;
}

QL_REFLECT(WaypointRoute) { t.field("wayPoints", &WaypointRoute::wayPoints); }

}  // namespace ql
