#pragma once
// Builds each frame's FrameDesc from the live scene: the main camera (its aspect set from the
// window), every active MeshRenderer, the lights, the scene's SceneLook, the effects and debug
// lines, then every widget of every root canvas on top. Materials and textures are made once
// per distinct look and reused, so draw calls grow with the kinds of things drawn, not their
// number.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiLayout.h"

namespace ql {

class SceneLook;

class SkinnedBody;

class Engine;
class MeshRenderer;

struct SceneFrameStats {
  int meshRenderers = 0;
  int widgets = 0;
  int materials = 0;  // distinct materials made so far
};

class SceneRenderer {
 public:
  // assetsDir holds textures/ (MeshRenderer textures) and ui/ (widget sprites).
  SceneRenderer(Renderer& renderer, std::string assetsDir);

  // A mesh that MeshRenderer.mesh can name. An invalid mesh is logged by the renderer and the
  // name then draws a box.
  void registerMesh(const std::string& name, const MeshData& mesh);
  // From the "Graphics" setting; the app passes it each frame.
  void setQuality(Quality q);

  // Fills `out` (cleared first) from the scene; the UI layout is kept for routing taps.
  void build(Engine& engine, FrameDesc& out);
  // build() then draw it.
  void draw(Engine& engine);

  const UiLayout& ui() const { return ui_; }
  const SceneFrameStats& stats() const { return stats_; }
  Renderer& renderer() { return renderer_; }
  FrameDesc& frame() { return frame_; }

  // The picture of a widget sprite (assets/ui/<name>.png); texture 0 when there is none.
  SpritePicture sprite(const std::string& name);

 private:
  void addBody(SkinnedBody& body, FrameDesc& out);
  SkinnedMeshId bodyMesh(SkinnedBody& body, int detail);
  MeshId meshFor(const std::string& name, Engine& engine);
  MaterialId materialFor(const MeshRenderer& m, Engine& engine);
  TextureId textureFor(const std::string& name, Engine& engine);
  // A drawn texture's colour or normal map, made on first use (never for the null renderer).
  TextureId generatedTexture(const std::string& name, bool normal);
  void addScene(Engine& engine, FrameDesc& out);
  // The look's baked ground occlusion, loaded on first use; none (said once) when its picture
  // is missing or unreadable.
  GroundOcclusion occlusionFor(const SceneLook& look, Engine& engine);
  void addUi(Engine& engine, FrameDesc& out);

  Renderer& renderer_;
  std::string assetsDir_;
  using MaterialKey = std::tuple<float, float, float, float, TextureId, TextureId, int, float, float, bool,
                                 float, float, float>;
  std::map<MaterialKey, MaterialId> materials_;
  std::unordered_map<std::string, MeshId> meshes_;
  std::unordered_map<std::string, MeshId> lowGunMeshes_;   // the guns' cheaper models, at low quality
  std::unordered_map<std::string, SkinnedMeshId> bodies_;  // by body shape and detail
  std::unordered_map<std::string, TextureId> textures_;
  std::unordered_map<std::string, TextureId> generatedNormals_;
  std::unordered_map<std::string, SpritePicture> sprites_;
  std::unordered_map<std::string, SpritePicture> occlusions_;
  UiLayout ui_;
  UiPainter painter_;
  FrameDesc frame_;
  SceneFrameStats stats_;
};

}  // namespace ql
