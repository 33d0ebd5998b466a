#pragma once
// An upright capsule (along the object's y axis), the player's and the characters' body shape.
#include "platform/physics/Collider.h"

namespace ql {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // whole height, caps included

  PhysicsShape worldShape() const override;
  float worldRadius() const;
  float worldHeight() const;
};

}  // namespace ql
