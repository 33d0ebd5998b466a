#pragma once
// Procedural meshes on the CPU. Sizes match the primitives the scene files are written against:
// box 1 x 1 x 1, sphere 1 across, capsule and cylinder 1 across and 2 tall, plane 10 x 10 facing
// up; all centred on the origin.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

enum class PrimitiveShape { Box, Capsule, Cylinder, Sphere, Plane };
inline constexpr int kPrimitiveShapeCount = 5;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  std::size_t triangleCount() const { return indices.size() / 3; }
  // Radius of the sphere about the origin that holds every vertex (for culling).
  float boundingRadius() const;
  // Every index names a vertex and the index count is a multiple of three.
  bool valid() const;
};

class MeshBuilder {
 public:
  // segments: around the axis, clamped to 3..128.
  static MeshData primitive(PrimitiveShape shape, int segments = 16);
  static MeshData box(Vec3 size = {1, 1, 1});
  static MeshData plane(float width = 10, float depth = 10);
  static MeshData sphere(float radius = 0.5f, int segments = 16, int rings = 12);
  static MeshData cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  static MeshData capsule(float radius = 0.5f, float height = 2, int segments = 16, int capRings = 6);
};

}  // namespace ql
