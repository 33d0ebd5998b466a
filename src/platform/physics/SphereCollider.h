#pragma once
#include "platform/physics/Collider.h"

namespace ql {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // before the object's scale (its largest axis)
  PhysicsShape worldShape() const override;
};

}  // namespace ql
