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

  // The shaders' source, with the first lines for desktop GL or GLSL ES; `shadows`: how the
  // sun's shadow map is looked up (kMeshShadows, with kMeshSoftShadows, or 0: not).
  static std::string vertexSource(bool es);
  static std::string fragmentSource(bool es, unsigned shadows);

  // Both passes: meshes[id - 1] is uploaded on its first draw; a shader that does not build is
  // logged once and the bodies are then skipped.
  // The bodies' depth into the bound shadow map, seen by `lightViewProj` (a plan built for it).
  void drawDepth(bool es, const Mat4& lightViewProj, const SkinnedPlan& skinned,
                 const std::vector<SkinnedMeshData>& meshes);
  // Depth testing and face culling as the opaque meshes have them; leaves them so. Lit as the
  // scenery is: `lighting` is the frame's, its shadow map looked up as `shadows` says.
  void draw(bool es, const SceneLighting& lighting, unsigned shadows, const FramePlan& plan,
            const SkinnedPlan& skinned, const std::vector<SkinnedMeshData>& meshes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql
