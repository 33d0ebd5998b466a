#pragma once
// The small level most nav tests walk in: a 20 m x 20 m floor with its top at y = 0 and one
// 2 m tall block across the middle, seen from above:
//
//   z = +10 +----------------------+
//           |                      |
//   z = +4  |         +--+         |
//           |  start  |  |  goal   |
//           |  (-6,0) |  |  (6,0)  |
//   z = -4  |         +--+         |
//           |                      |
//   z = -10 +----------------------+
//         x = -10   -1  +1        +10
#include "platform/core/Math.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ql::navtest {

inline constexpr Vec3 kObstacleMin{-1, 0, -4};
inline constexpr Vec3 kObstacleMax{1, 2, 4};
inline constexpr Vec3 kStart{-6, 0, 0};
inline constexpr Vec3 kGoal{6, 0, 0};

inline NavGeometry roomWithObstacle(Vec3 obstacleOffset = {}) {
  NavGeometry g;
  g.addBox({-10, -0.2f, -10}, {10, 0, 10});
  g.addBox(kObstacleMin + obstacleOffset, kObstacleMax + obstacleOffset);
  return g;
}

// Inside the block's footprint grown by `margin` on every side.
inline bool inFootprint(Vec3 p, float margin) {
  return p.x > kObstacleMin.x - margin && p.x < kObstacleMax.x + margin && p.z > kObstacleMin.z - margin &&
         p.z < kObstacleMax.z + margin;
}

inline float flatDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace ql::navtest
