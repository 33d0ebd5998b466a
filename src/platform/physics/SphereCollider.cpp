/*
 * Builds the sphere's scaled shape and registers its fields.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace ql {

PhysicsShape SphereCollider::worldShape() const {
  Vec3 s = objectScale();
  // Mirrored axes count by size, so k is never negative: scale (1, -3, 2) gives 3.
  float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return PhysicsShape::sphere(radius * k, scale(center, s));
}

QL_REFLECT(SphereCollider) {
  reflectColliderFields(t);
  t.field("radius", &SphereCollider::radius);
}

}  // namespace ql
