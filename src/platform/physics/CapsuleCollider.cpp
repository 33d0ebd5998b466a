/*
 * Scales an upright capsule to world units and registers its fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace ql {

float CapsuleCollider::worldRadius() const {
  Vec3 s = objectScale();
  // The wider horizontal scale wins, keeping the section round: radius 0.5 at scale (2, 1, 3)
  // gives 1.5, and height 2 then grows to 3.
  return radius * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CapsuleCollider::worldHeight() const {
  // Never shorter than its two caps.
  return std::max(height * std::fabs(objectScale().y), 2.0f * worldRadius());
}

PhysicsShape CapsuleCollider::worldShape() const {
  return PhysicsShape::capsule(worldRadius(), worldHeight(), scale(center, objectScale()));
}

QL_REFLECT(CapsuleCollider) {
  reflectColliderFields(t);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
}

}  // namespace ql
