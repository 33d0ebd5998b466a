#pragma once
// Draws the skinned bodies (zombies) on the GPU: one instanced draw per body mesh, whatever the
// number of bodies. Bones travel in a float texture (four texels a matrix), read with texelFetch,
// which OpenGL ES 3.0 / WebGL2 and desktop GL 3.3 both have. Each instance brings its palette and
// seed; the fragment shader tears and stains the clothes from the seed, so no two look alike.
// Lives inside the GL renderer and is called from its frame with the context current.
#include <memory>
#include <vector>

#include "platform/anim/SkinnedMesh.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/SkinnedPlan.h"

namespace ql {

struct SceneLighting;

class SkinnedMeshPass {
 public:
  SkinnedMeshPass();
  ~SkinnedMeshPass();
  SkinnedMeshPass(const SkinnedMeshPass&) = delete;
  SkinnedMeshPass& operator=(const SkinnedMeshPass&) = delete;

  // The shaders' source, with the first lines for desktop GL or GLSL ES.
  static std::string vertexSource(bool es);
  static std::string fragmentSource(bool es);

  // Depth testing and face culling as the opaque meshes have them; leaves them so. meshes[id - 1]
  // is uploaded on its first draw. A shader that does not build is logged once and the bodies
  // are then skipped.
  // Lit as the scenery is: `lighting` is the frame's, its shadow map included.
  void draw(bool es, const SceneLighting& lighting, const FramePlan& plan, const SkinnedPlan& skinned,
            const std::vector<SkinnedMeshData>& meshes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql
