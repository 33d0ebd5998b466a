#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

PhysicsShape MeshCollider::worldShape() const {
  Vec3 s = objectScale();
  std::vector<Vec3> v;
  v.reserve(vertices.size());
  for (Vec3 p : vertices) v.push_back(scale(p, s));
  std::vector<uint32_t> idx;
  idx.reserve(triangles.size());
  // A negative index cannot name a vertex; the world refuses out-of-range ones with a message.
  for (int i : triangles) idx.push_back(i < 0 ? 0xffffffffu : static_cast<uint32_t>(i));
  PhysicsShape shape = PhysicsShape::mesh(std::move(v), std::move(idx));
  shape.offset = scale(center, s);
  return shape;
}

QL_REFLECT(MeshCollider) {
  reflectColliderFields(t);
  t.field("vertices", &MeshCollider::vertices);
  t.field("triangles", &MeshCollider::triangles);
}

}  // namespace ql
