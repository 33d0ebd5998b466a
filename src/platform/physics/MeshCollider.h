#pragma once
// Triangle-mesh level geometry. Always static: a mesh never follows a moving object.
#include <vector>

#include "platform/physics/Collider.h"

namespace ql {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // object-local
  std::vector<int> triangles;  // three indices per triangle

  PhysicsShape worldShape() const override;
};

}  // namespace ql
