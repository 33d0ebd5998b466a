/*
 * Gives a box collider its world-scale shape and registers its fields.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace ql {

PhysicsShape BoxCollider::worldShape() const {
  Vec3 s = objectScale();
  // fabs keeps mirrored objects valid: size 2 at scale -3 gives 3.
  Vec3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  return PhysicsShape::box(half, scale(center, s));
}

QL_REFLECT(BoxCollider) {
  reflectColliderFields(t);
  t.field("size", &BoxCollider::size);
}

}  // namespace ql
