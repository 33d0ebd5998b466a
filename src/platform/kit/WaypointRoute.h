#pragma once
// A patrol route: an ordered list of waypoint objects (the children, in order, when left empty).
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class WaypointRoute : public Component {
 public:
  std::vector<Ref<GameObject>> wayPoints;

  void Awake() override;
  // The position of the waypoint at that list index; false for a missing index or empty slot.
  bool position(int index, Vec3& out) const;
  int count() const { return static_cast<int>(wayPoints.size()); }
  // The list index of a waypoint object, -1 when it is not on the route.
  int indexOf(const GameObject* waypoint) const;
};

}  // namespace ql
