#pragma once
// Turns the 3D part of a FrameDesc into a FramePlan: frustum and draw-distance culling, grouping
// by (mesh, material) into instanced batches, nearest lights and particles.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"

namespace ql {

struct MeshInfo {
  float radius = 0;  // bounding sphere about the mesh origin
  std::uint32_t triangles = 0;
};

class DrawBatcher {
 public:
  // meshes[id - 1] and blendedMaterials[id - 1] describe the ids the renderer handed out; items
  // naming any other id are dropped and counted in `invalidItems`.
  void build(const FrameDesc& frame, const QualitySettings& quality, float aspect,
             const std::vector<MeshInfo>& meshes, const std::vector<bool>& blendedMaterials, FramePlan& out);
  std::uint32_t invalidItems() const { return invalid_; }

  static CameraBasis cameraBasis(const CameraDesc& camera, float aspect);

 private:
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keys_;
  std::vector<std::pair<float, std::uint32_t>> byDistance_;
  std::uint32_t invalid_ = 0;
};

}  // namespace ql
