#pragma once
// A FrameDesc digested for drawing: items culled and grouped into instanced batches, lights
// chosen, particles capped, overlay turned into vertices. Built once per frame by the shared
// Renderer code, so the GL and null renderers count exactly the same work.
#include <cstdint>
#include <vector>

#include "platform/render/FrameDesc.h"

namespace ql {

struct InstanceData {
  float model[16];
  float tint[4];
  float lightMask = 0;  // bit i: FramePlan::lights[i] reaches the item (0..255)
};

struct DrawBatch {
  MeshId mesh = kInvalidId;
  MaterialId material = kInvalidId;
  std::uint32_t firstInstance = 0;  // into FramePlan::instances
  std::uint32_t instanceCount = 0;
  bool blended = false;
};

struct LineVertex {
  float position[3];
  float color[4];
};

struct ParticleInstance {
  float positionSize[4];
  float color[4];
};

struct OverlayVertex {
  float position[2];  // pixels, y down
  float uv[2];
  float color[4];
};

struct OverlayBatch {
  TextureId texture = kInvalidId;  // kInvalidId: the font atlas (text and filled rectangles)
  ScreenRect clip;                 // w or h <= 0: none
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

struct CameraBasis {
  Vec3 position, right, up, forward;
  float tanHalfX = 1, tanHalfY = 1;
  Mat4 view, projection, viewProjection;
  bool mirrored = false;  // the view flips handedness, so front faces wind clockwise on screen
};

struct FramePlan {
  CameraBasis camera;
  std::vector<DrawBatch> batches;  // opaque first, then blended
  std::vector<InstanceData> instances;
  std::vector<PointLight> lights;
  std::vector<ParticleInstance> alphaParticles, additiveParticles;
  std::vector<LineVertex> depthLines, topLines;
  std::vector<OverlayVertex> overlayVertices;
  std::vector<OverlayBatch> overlayBatches;
  std::uint32_t culled = 0;

  void clear() {
    batches.clear();
    instances.clear();
    lights.clear();
    alphaParticles.clear();
    additiveParticles.clear();
    depthLines.clear();
    topLines.clear();
    overlayVertices.clear();
    overlayBatches.clear();
    culled = 0;
  }
};

}  // namespace ql
