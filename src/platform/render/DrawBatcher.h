#pragma once
// Turns the 3D part of a FrameDesc into a FramePlan: frustum and draw-distance culling, grouping
// by (mesh, material) into instanced batches, nearest lights and particles.
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"

namespace ql {

struct MeshInfo {
  float radius = 0;  // bounding sphere about the mesh origin
  std::uint32_t triangles = 0;
};

// The lights (the first 8 of `lights`) whose reach meets the sphere at `centre`, as a mask:
// bit i for lights[i].
float lightMask(const std::vector<PointLight>& lights, Vec3 centre, float radius);

class DrawBatcher {
 public:
  // meshes[id - 1] and blendedMaterials[id - 1] describe the ids the renderer handed out; items
  // naming any other id are dropped and counted in `invalidItems`.
  void build(const FrameDesc& frame, const QualitySettings& quality, float aspect,
             const std::vector<MeshInfo>& meshes, const std::vector<bool>& blendedMaterials, FramePlan& out);
  std::uint32_t invalidItems() const { return invalid_; }
  // For a shadow map: the items of `frame` within the box `viewProjection` sees that cast and
  // whose material casts (casts[id - 1]), wherever the camera looks, one batch per mesh (depth
  // has no colour).
  void casters(const FrameDesc& frame, const Mat4& viewProjection, const std::vector<MeshInfo>& meshes,
               const std::vector<bool>& casts, std::vector<DrawBatch>& batches,
               std::vector<InstanceData>& instances);

  static CameraBasis cameraBasis(const CameraDesc& camera, float aspect);

 private:
  // (batch key, distance from the camera, item): nearer items first within a batch, so a
  // depth test spares the pixels they hide.
  std::vector<std::tuple<std::uint64_t, float, std::uint32_t>> keys_;
  std::vector<std::pair<float, std::uint32_t>> byDistance_;
  std::uint32_t invalid_ = 0;
};

}  // namespace ql
