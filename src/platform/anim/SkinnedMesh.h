#pragma once
// A body mesh that bends with a rig: each vertex follows up to two bones. Plain data, made on the
// CPU by BodyMeshBuilder and handed to the renderer once per body shape.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

// The bones of our zombie rig, in the order their matrices are handed to the renderer.
enum class BodyBone { Torso, Head, ArmL, ArmR, LegL, LegR };
inline constexpr int kBodyBones = 6;

// What a vertex is made of; the renderer paints each with the body's own palette.
enum class BodyRegion { Skin = 0, Shirt = 1, Trousers = 2, Eyes = 3, Dark = 4 };

struct SkinnedVertex {
  Vec3 position;  // in the body's rest pose, in its root's space
  Vec3 normal;
  float bone0 = 0, bone1 = 0;  // BodyBone indices
  float weight0 = 1;           // of bone0; bone1 takes the rest
  // BodyRegion in the integer part; the fraction runs 0..1 down a limb (where a sleeve or a
  // trouser leg may end).
  float region = 0;
};

struct SkinnedMeshData {
  std::vector<SkinnedVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  std::size_t triangleCount() const { return indices.size() / 3; }
  // Every index names a vertex, the index count is a multiple of three and every bone index is
  // one of the rig's.
  bool valid() const;
};

}  // namespace ql
