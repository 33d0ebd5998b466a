/*
 * Holds what all drawing backends share: the tables of meshes, materials and textures, and the
 * planning of a frame. Resources are registered first and named by ids, which for meshes and
 * materials are the table index plus one. render then turns a FrameDesc into a plan of batches,
 * particles, lines and overlay quads, counts it into the statistics and hands it to the backend's
 * drawPlan. The backend learns of new meshes and textures through the onMeshCreated and
 * onTextureCreated hooks.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderLog.h"

namespace ql {

Renderer::Renderer() : settings_(ql::qualitySettings(Quality::High)) {}

Renderer::~Renderer() = default;

MeshId Renderer::primitiveMesh(PrimitiveShape shape) {
  int i = static_cast<int>(shape);
  if (i < 0 || i >= kPrimitiveShapeCount) return kInvalidId;
  // Built on first use and kept, so later calls for the same shape return the same id.
  if (primitives_[i] == kInvalidId) primitives_[i] = createMesh(MeshBuilder::primitive(shape));
  return primitives_[i];
}

MeshId Renderer::createMesh(const MeshData& mesh) {
  if (!mesh.valid() || mesh.indices.empty()) {
    renderLog("mesh rejected: it has no triangles or an index past its vertices");
    return kInvalidId;
  }
  // meshes_ and meshIndices_ grow together, as one id indexes both. Only the radius and counts
  // stay here; the vertices go to the hook.
  meshes_.push_back({mesh.boundingRadius(), static_cast<std::uint32_t>(mesh.triangleCount())});
  meshIndices_.push_back(static_cast<std::uint32_t>(mesh.indices.size()));
  MeshId id = static_cast<MeshId>(meshes_.size());
  onMeshCreated(id, mesh);
  return id;
}

std::uint32_t Renderer::meshIndexCount(MeshId id) const {
  return id != kInvalidId && id <= meshIndices_.size() ? meshIndices_[id - 1] : 0;
}

SkinnedMeshId Renderer::createSkinnedMesh(const SkinnedMeshData& mesh) {
  if (!mesh.valid() || mesh.indices.empty()) {
    renderLog(
        "skinned mesh rejected: it has no triangles, an index past its vertices or a bone past the rig");
    return kInvalidId;
  }
  // Keeps the whole mesh, unlike createMesh, and calls no hook.
  skinnedMeshes_.push_back(mesh);
  return static_cast<SkinnedMeshId>(skinnedMeshes_.size());
}

MaterialId Renderer::createMaterial(const MaterialDesc& m) {
  // Three lists run in parallel by id; updateMaterial has to refresh all of them, or sorting into
  // blended and shadow-casting items would go by the old colour. Only opaque, lit materials cast.
  materials_.push_back(m);
  blended_.push_back(m.color.a < 1.0f);
  casts_.push_back(m.color.a >= 1.0f && !m.unlit);
  return static_cast<MaterialId>(materials_.size());
}

bool Renderer::updateMaterial(MaterialId id, const MaterialDesc& m) {
  if (id == kInvalidId || id > materials_.size()) return false;
  materials_[id - 1] = m;
  blended_[id - 1] = m.color.a < 1.0f;
  casts_[id - 1] = m.color.a >= 1.0f && !m.unlit;
  return true;
}

const MaterialDesc* Renderer::material(MaterialId id) const {
  // Points into the vector, so the pointer is good only until the next createMaterial.
  return id != kInvalidId && id <= materials_.size() ? &materials_[id - 1] : nullptr;
}

TextureId Renderer::createTexture(const Bitmap& image) {
  if (image.empty()) {
    renderLog("texture rejected: the image is empty");
    return kInvalidId;
  }
  TextureId id = ++textureCount_;
  onTextureCreated(id, image);
  return id;
}

TextureId Renderer::loadTexture(const std::string& path) {
  std::string error;
  std::optional<Bitmap> img = Bitmap::load(path, error);
  if (!img) {
    renderLog(error);
    return kInvalidId;
  }
  return createTexture(*img);
}

void Renderer::setQuality(Quality q) {
  quality_ = q;
  settings_ = ql::qualitySettings(q);
}

// A halo of light, drawn additively, around each small glowing item in view: lamp globes, tail
// lights, eyes. Big glowing things (a lit window front) light their surroundings by lamps, not
// halos.
void Renderer::addGlow() {
  constexpr float kLargest = 2.0f;  // metres; items larger than this get none
  for (const DrawBatch& b : plan_.batches) {
    const MaterialDesc& m = materials_[b.material - 1];
    const float bright = std::max({m.emissive.r, m.emissive.g, m.emissive.b});
    // The strongest channel decides, so a pure red tail light counts as much as a white lamp.
    if (b.blended || bright < 0.25f) continue;
    for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
      const float* w = plan_.instances[b.firstInstance + i].model;
      float size = 0;
      // The longest of the matrix's three axis columns, which is the item's scale; the mesh's own
      // extent is not part of it.
      for (int c = 0; c < 3; ++c)
        size = std::max(
            size, std::sqrt(w[c * 4] * w[c * 4] + w[c * 4 + 1] * w[c * 4 + 1] + w[c * 4 + 2] * w[c * 4 + 2]));
      if (size > kLargest) continue;
      // A size of 0.1 gives a halo of 0.5; sizes under 0.06 get 0.3 and those over 0.3 get 1.5.
      const float halo = std::clamp(size * 5.0f, 0.3f, 1.5f);
      plan_.additiveParticles.push_back(
          {{w[12], w[13], w[14], halo}, {m.emissive.r * 0.4f, m.emissive.g * 0.4f, m.emissive.b * 0.4f, 1}});
    }
  }
}

void Renderer::render(const FrameDesc& frame) {
  // The order matters: the batcher fills the plan, addGlow reads its batches and adds particles,
  // and the counting comes after both so that halos are included.
  plan_.clear();
  float aspect = height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
  batcher_.build(frame, settings_, aspect, meshes_, blended_, plan_);
  if (settings_.glow) addGlow();
  overlay_.build(
      frame.overlay, font_, [this](TextureId t) { return validTexture(t); }, plan_);
  // Said once in the renderer's life, since the same bad item would otherwise log on every frame.
  if (batcher_.invalidItems() > 0 && !invalidLogged_) {
    renderLog("draw items name a mesh or material that was never created; they are skipped");
    invalidLogged_ = true;
  }

  // What the drawing backend will issue, counted here so every backend reports the same.
  RenderStats s;
  s.drawCalls = 1;  // the sky (or the clear colour, counted alike so totals stay comparable)
  for (const DrawBatch& b : plan_.batches) {
    ++s.drawCalls;
    ++s.batches;
    s.instances += b.instanceCount;
    // Widened to 64 bits before multiplying, so many instances of a large mesh cannot overflow.
    s.triangles += static_cast<std::uint64_t>(meshes_[b.mesh - 1].triangles) * b.instanceCount;
  }
  // Has to follow the batcher, whose plan supplies the camera and the lights.
  skinnedPlan_.build(frame, plan_.camera, settings_, static_cast<std::uint32_t>(skinnedMeshes_.size()), false,
                     &plan_.lights);
  for (const SkinnedBatch& b : skinnedPlan_.batches) {
    ++s.drawCalls;
    ++s.batches;
    s.instances += b.instanceCount;
    s.skinned += b.instanceCount;
    s.triangles += skinnedMeshes_[b.mesh - 1].triangleCount() * b.instanceCount;
  }
  // Each list that is not empty is one draw call, and a particle is two triangles.
  for (const auto* list : {&plan_.alphaParticles, &plan_.additiveParticles})
    if (!list->empty()) {
      ++s.drawCalls;
      s.particles += static_cast<std::uint32_t>(list->size());
      s.triangles += list->size() * 2;
    }
  for (const auto* list : {&plan_.depthLines, &plan_.topLines})
    if (!list->empty()) {
      ++s.drawCalls;
      // Two vertices make a line.
      s.lines += static_cast<std::uint32_t>(list->size() / 2);
    }
  for (const OverlayBatch& b : plan_.overlayBatches)
    if (b.vertexCount > 0) {
      ++s.drawCalls;
      // Six vertices to a quad: 60 vertices are 10 quads and 20 triangles. Batches left empty by
      // blank text are not counted.
      s.overlayQuads += b.vertexCount / 6;
      s.triangles += b.vertexCount / 3;
    }
  s.culled = plan_.culled + skinnedPlan_.culled;
  s.invalid = batcher_.invalidItems() + skinnedPlan_.invalid;
  s.pointLights = static_cast<std::uint32_t>(plan_.lights.size());
  stats_ = s;

  drawPlan(frame, plan_);
}

bool Renderer::saveScreenshot(const std::string& path) {
  Bitmap img;
  // Nothing is logged here when there are no pixels; a failed save does log its error.
  if (!readPixels(img)) return false;
  std::string error;
  if (!img.savePng(path, error)) {
    renderLog(error);
    return false;
  }
  return true;
}

}  // namespace ql
