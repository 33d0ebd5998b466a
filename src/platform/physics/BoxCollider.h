#pragma once
#include "platform/physics/Collider.h"

namespace ql {

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();  // full edge lengths before the object's scale
  PhysicsShape worldShape() const override;
};

}  // namespace ql
