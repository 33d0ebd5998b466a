/*
 * Turns a frame's skinned items into instanced batches in two passes. The first drops invalid and
 * out-of-view items and records the rest in order_; the second walks the sorted order_ and appends
 * batches, instances and bone matrices in step, so each start index is simply the count pushed so
 * far. Every build begins by clearing the results of the last one.
 */
#include "platform/render/SkinnedPlan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/DrawBatcher.h"

namespace ql {

namespace {

void put(float out[4], const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

struct Plane {
  Vec3 n;
  float d;
};

// The view's six planes from its matrix, normals inwards.
void planes(const Mat4& m, Plane out[6]) {
  auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside while -w <= x <= w, and likewise for y and z, so the w row plus or minus
  // each other row gives one plane per side.
  const std::array<float, 4> p[6] = {
      {r3[0] + r0[0], r3[1] + r0[1], r3[2] + r0[2], r3[3] + r0[3]},
      {r3[0] - r0[0], r3[1] - r0[1], r3[2] - r0[2], r3[3] - r0[3]},
      {r3[0] + r1[0], r3[1] + r1[1], r3[2] + r1[2], r3[3] + r1[3]},
      {r3[0] - r1[0], r3[1] - r1[1], r3[2] - r1[2], r3[3] - r1[3]},
      {r3[0] + r2[0], r3[1] + r2[1], r3[2] + r2[2], r3[3] + r2[3]},
      {r3[0] - r2[0], r3[1] - r2[1], r3[2] - r2[2], r3[3] - r2[3]},
  };
  for (int i = 0; i < 6; ++i) {
    Vec3 n{p[i][0], p[i][1], p[i][2]};
    // Unit normals make plane distances comparable with a radius; the floor keeps a degenerate row
    // from dividing by zero.
    float len = std::max(n.length(), 1e-12f);
    out[i] = {n * (1 / len), p[i][3] / len};
  }
}

}  // namespace

void SkinnedPlan::build(const FrameDesc& frame, const CameraBasis& cam, const QualitySettings& quality,
                        std::uint32_t meshCount, bool shadows, const std::vector<PointLight>* lights) {
  clear();
  Plane pl[6];
  planes(cam.viewProjection, pl);
  order_.clear();
  auto meshOf = [&](const SkinnedItem& it) {
    return shadows && it.shadowMesh != kInvalidId && it.shadowMesh <= meshCount ? it.shadowMesh : it.mesh;
  };
  for (std::uint32_t i = 0; i < frame.skinned.size(); ++i) {
    const SkinnedItem& it = frame.skinned[i];
    // Ids start at 1, so meshCount itself is valid. With 64 bones in the frame, first 60 and count
    // 10 end at 70 and are refused.
    if (it.mesh == kInvalidId || it.mesh > meshCount || it.boneCount == 0 ||
        static_cast<std::size_t>(it.firstBone) + it.boneCount > frame.bones.size()) {
      ++invalid;
      continue;
    }
    const Vec3 centre = (it.boundsMin + it.boundsMax) * 0.5f;
    const float radius = (it.boundsMax - it.boundsMin).length() * 0.5f;
    bool visible = distance(centre, cam.position) - radius <= quality.drawDistance;
    // Only a sphere wholly behind one plane is culled: with radius 1, a centre 0.5 outside stays
    // and one 1.5 outside goes.
    for (int p = 0; visible && p < 6; ++p) visible = dot(pl[p].n, centre) + pl[p].d >= -radius;
    if (!visible) {
      ++culled;
      continue;
    }
    // The index comes last to settle ties, so equal distances still sort the same way each time.
    order_.push_back({meshOf(it), distance(centre, cam.position), i});
  }
  // By mesh, one draw each; nearer bodies first, so a depth test spares what they hide.
  std::sort(order_.begin(), order_.end());
  std::uint32_t bonesUsed = 0;
  for (const auto& [m, away, idx] : order_) {
    const SkinnedItem& it = frame.skinned[idx];
    const SkinnedMeshId mesh = meshOf(it);
    if (batches.empty() || batches.back().mesh != mesh)
      batches.push_back({mesh, static_cast<std::uint32_t>(instances.size()), 0});
    ++batches.back().instanceCount;
    SkinnedInstance inst{};
    // Counted in bones, not texels: after bodies of 20 and 30 bones the third starts at 50.
    inst.bones[0] = static_cast<float>(bonesUsed);
    inst.bones[1] = it.seed;
    inst.bones[2] = it.tear;
    if (lights) {
      const Vec3 centre = (it.boundsMin + it.boundsMax) * 0.5f;
      inst.bones[3] = lightMask(*lights, centre, (it.boundsMax - it.boundsMin).length() * 0.5f);
    }
    put(inst.skin, it.skin);
    put(inst.shirt, it.shirt);
    put(inst.trousers, it.trousers);
    put(inst.eyes, it.eyes);
    put(inst.tint, it.tint);
    instances.push_back(inst);
    for (std::uint32_t b = 0; b < it.boneCount; ++b) {
      const Mat4& m = frame.bones[it.firstBone + b];
      boneTexels.insert(boneTexels.end(), m.m, m.m + 16);
    }
    bonesUsed += it.boneCount;
  }
  // Rounds up to whole rows, 65 bones taking 2, and the resize zero-fills the unused tail.
  boneRows = static_cast<int>((bonesUsed + kBonesPerRow - 1) / kBonesPerRow);
  boneTexels.resize(static_cast<std::size_t>(boneRows) * kBonesPerRow * 16, 0.0f);
}

}  // namespace ql
