#pragma once
// Marks an object's colliders as a moving body (a ragdoll part, a projectile). Nothing is
// simulated: the bodies stay kinematic and follow their transforms; `isKinematic` is kept for the
// ragdoll upkeep that would release them.
#include "platform/core/Component.h"

namespace ql {

class Collider;

class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  float mass = 1.0f;
  Vec3 velocity{};

  Collider* collider() const;  // the first collider on the same object
};

}  // namespace ql
