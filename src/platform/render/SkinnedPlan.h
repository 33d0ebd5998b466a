#pragma once
// The skinned bodies of a FrameDesc digested for drawing: culled by their boxes, grouped by mesh
// into one instanced draw each, their bones packed as the GPU reads them. Built by the shared
// Renderer code so every backend counts the same draws.
#include <cstdint>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"

namespace ql {

struct SkinnedInstance {
  float bones[4];  // first bone's texel row start, seed, tear, unused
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
  // meshCount: the skinned mesh ids handed out are 1..meshCount.
  void build(const FrameDesc& frame, const CameraBasis& camera, const QualitySettings& quality,
             std::uint32_t meshCount);
};

}  // namespace ql
