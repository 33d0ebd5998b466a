#pragma once
// The drawing interface. Meshes, materials and textures are created once and referenced by id in
// each FrameDesc. The shared part here culls, batches and lays out text, so a GL renderer and the
// headless NullRenderer report identical statistics for the same frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkinnedMesh.h"
#include "platform/render/Bitmap.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/OverlayBuilder.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/SkinnedPlan.h"

namespace ql {

// How a material's texture lies on a mesh. Box and Triplanar project it along the world's axes,
// `uvScale` then being repeats per metre, so a texture keeps its size on pieces of any shape
// and continues across neighbouring pieces; Box takes the axis the face looks along, Triplanar
// blends all three (for round things).
enum class TextureMapping { Uv = 0, Box = 1, Triplanar = 2 };

struct MaterialDesc {
  Color color{1, 1, 1, 1};         // alpha < 1 draws blended, after the opaque items
  TextureId texture = kInvalidId;  // colour; alpha is the surface's roughness (0 shiny, 1 matt)
  Vec2 uvScale{1, 1};              // texture repeats, e.g. a floor tile
  bool unlit = false;              // colour as given, no lights (signs, screens, muzzle glow)
  Color emissive{0, 0, 0, 1};      // added after lighting (lamp globes, lit windows)
  TextureMapping mapping = TextureMapping::Uv;
  TextureId normalTexture = kInvalidId;  // tangent-space bumps, used with Box and Triplanar
};

struct RenderStats {
  std::uint32_t drawCalls = 0;
  std::uint64_t triangles = 0;
  std::uint32_t batches = 0;    // instanced mesh x material draws
  std::uint32_t instances = 0;  // items drawn
  std::uint32_t culled = 0;     // items outside the view or the draw distance
  std::uint32_t skinned = 0;    // skinned bodies drawn
  std::uint32_t invalid = 0;    // items naming an unknown mesh or material
  std::uint32_t pointLights = 0;
  std::uint32_t particles = 0;
  std::uint32_t lines = 0;
  std::uint32_t overlayQuads = 0;
};

// The game's own font, inside the assets folder (DejaVu Sans, with its licence beside it).
inline constexpr const char* kGameFontFile = "fonts/DejaVuSans.ttf";

class Renderer {
 public:
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The shared mesh of a primitive shape, built on first use.
  MeshId primitiveMesh(PrimitiveShape shape);
  // A custom mesh; an invalid one (bad index, no triangles) logs and gives kInvalidId.
  MeshId createMesh(const MeshData& mesh);
  // A body mesh bent by bones (see SkinnedMeshPass); an invalid one logs and gives kInvalidId.
  SkinnedMeshId createSkinnedMesh(const SkinnedMeshData& mesh);
  MaterialId createMaterial(const MaterialDesc& material);
  bool updateMaterial(MaterialId id, const MaterialDesc& material);
  const MaterialDesc* material(MaterialId id) const;
  TextureId createTexture(const Bitmap& image);
  // PNG file; on failure one message and kInvalidId (materials then draw untextured).
  TextureId loadTexture(const std::string& path);

  void setQuality(Quality q);
  Quality quality() const { return quality_; }
  // The 3D scene is drawn within this many pixels (see sceneScale); 0: no limit.
  void setPixelBudget(long pixels) { pixelBudget_ = pixels; }
  long pixelBudget() const { return pixelBudget_; }
  const QualitySettings& qualitySettings() const { return settings_; }

  // Culls, batches and draws one frame into the window's back buffer (the caller swaps).
  void render(const FrameDesc& frame);
  const RenderStats& stats() const { return stats_; }
  const FramePlan& lastPlan() const { return plan_; }
  const SkinnedPlan& lastSkinnedPlan() const { return skinnedPlan_; }

  // Text layout against the same font the overlay draws with; {0, 0} when no font is loaded.
  Vec2 measureText(std::string_view utf8, float pixelSize) { return font_.measure(utf8, pixelSize); }
  float lineHeight(float pixelSize) const { return font_.lineHeight(pixelSize); }
  bool loadFont(const std::string& ttfPath) { return font_.load(ttfPath); }
  bool hasFont() const { return font_.loaded(); }

  // Pixels of the frame just drawn (call before swapping). False, with a message, where there
  // is nothing to read (the null renderer).
  virtual bool readPixels(Bitmap& out) = 0;
  // False for the null renderer: nobody sees its frames, so effects are not made for it.
  virtual bool drawsPixels() const { return true; }
  // readPixels() then a PNG file.
  bool saveScreenshot(const std::string& path);
  // Drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;

 protected:
  // Without a font until loadFont(): text measures {0, 0} and draws nothing.
  Renderer();
  virtual void onMeshCreated(MeshId id, const MeshData& mesh) = 0;
  virtual void onTextureCreated(TextureId id, const Bitmap& image) = 0;
  virtual void drawPlan(const FrameDesc& frame, const FramePlan& plan) = 0;

  FontAtlas& font() { return font_; }
  std::uint32_t meshIndexCount(MeshId id) const;
  bool validTexture(TextureId id) const { return id != kInvalidId && id <= textureCount_; }
  const std::vector<SkinnedMeshData>& skinnedMeshes() const { return skinnedMeshes_; }
  const std::vector<MeshInfo>& meshInfo() const { return meshes_; }
  // castsShadow()[id - 1]: the material is opaque and lit, so what wears it shadows others.
  const std::vector<bool>& castsShadow() const { return casts_; }

 private:
  void addGlow();

  std::vector<MeshInfo> meshes_;
  std::vector<std::uint32_t> meshIndices_;
  std::vector<MaterialDesc> materials_;
  std::vector<bool> blended_;
  std::vector<bool> casts_;
  MeshId primitives_[kPrimitiveShapeCount] = {};
  std::uint32_t textureCount_ = 0;
  Quality quality_ = Quality::High;
  long pixelBudget_ = 0;
  QualitySettings settings_;
  FontAtlas font_;
  DrawBatcher batcher_;
  OverlayBuilder overlay_;
  FramePlan plan_;
  std::vector<SkinnedMeshData> skinnedMeshes_;  // kept for backends that upload on first draw
  SkinnedPlan skinnedPlan_;
  RenderStats stats_;
  bool invalidLogged_ = false;
};

}  // namespace ql
