#pragma once
// The skinned bodies of a FrameDesc digested for drawing: culled by their boxes, grouped by mesh
// into one instanced draw each, their bones packed as the GPU reads them. Built by the shared
// Renderer code so every backend counts the same draws.
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"

namespace ql {

struct SkinnedInstance {
  float bones[4];  // first bone's texel row start, seed, tear, the lights that reach it (lightMask)
  float skin[4], shirt[4], trousers[4], eyes[4], tint[4];
};

struct SkinnedBatch {
  SkinnedMeshId mesh = kInvalidId;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
};

// Bones per row of the bone texture; each bone takes four RGBA texels (a matrix's columns).
inline constexpr int kBonesPerRow = 64;

struct SkinnedPlan {
  std::vector<SkinnedBatch> batches;
  std::vector<SkinnedInstance> instances;
  std::vector<float> boneTexels;  // rows of kBonesPerRow * 4 texels, RGBA
  int boneRows = 0;
  std::uint32_t culled = 0;
  std::uint32_t invalid = 0;  // items naming an unknown mesh or bones past the list

  void clear() {
    batches.clear();
    instances.clear();
    boneTexels.clear();
    boneRows = 0;
    culled = invalid = 0;
  }
  // meshCount: the skinned mesh ids handed out are 1..meshCount. The bodies `camera` sees (its
  // view-projection; its position for the draw distance); `shadows`: as they cast their shadow,
  // in their shadow meshes. Each is told which of `lights` (the frame's lamps) reach it.
  void build(const FrameDesc& frame, const CameraBasis& camera, const QualitySettings& quality,
             std::uint32_t meshCount, bool shadows = false, const std::vector<PointLight>* lights = nullptr);

 private:
  std::vector<std::tuple<SkinnedMeshId, float, std::uint32_t>> order_;  // kept for its room
};

}  // namespace ql
