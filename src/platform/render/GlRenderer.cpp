/*
 * Draws a planned frame with OpenGL or OpenGL ES, and keeps the GL copies of the meshes and
 * textures it is handed. Creation links the programs and sets up buffers; after that drawPlan
 * works out the frame's light and features, uploads the instances and runs the passes: shadow map,
 * skinned bodies, opaque meshes, sky, blended meshes, particles, lines, then the overlay. The
 * passes share GL state and lean on what the one before left set, so their order is part of the
 * design. Mesh and texture ids count from 1 and index the GL objects at id - 1.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/DrawBatcher.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlLighting.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderLog.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SkinnedMeshPass.h"
#include "platform/render/Window.h"

namespace ql {

namespace {

// Both stages get the same feature mask, so what the vertex stage writes matches what the fragment
// stage reads.
GLuint link(ShaderProgram p, bool es, std::string& error, unsigned features = 0) {
  return linkProgram(ShaderLibrary::source(p, ShaderStage::Vertex, es, features),
                     ShaderLibrary::source(p, ShaderStage::Fragment, es, features), ShaderLibrary::name(p),
                     error);
}

// The mesh program every other is a subset of, built at once so a shader fault shows at start.
constexpr unsigned kFullestMesh = kMeshTriplanar | kMeshBumps | kMeshShadows | kMeshSoftShadows;

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer; this makes the cast.
void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Leaves `vbo` bound to GL_ARRAY_BUFFER. The old contents are dropped whole, so a caller must pass
// everything the coming draws need.
void upload(GLuint vbo, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Orphan then fill, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// `k` scales the three colour channels, as drawSky does with the sun's intensity; alpha is not
// sent.
void uniform3(GLint loc, const Color& c, float k = 1) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }
void uniform3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

// The GL objects and the state of the frame being drawn. drawPlan fills in the frame's part before
// the first pass, and the passes read it from here rather than take it as arguments.
struct GlRenderer::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct MeshUniforms {
    GLint viewProj, color, emissive, texture, normalMap, uvScale;
    LightingUniforms light;
  };
  // One mesh program per feature set, linked on first use.
  struct MeshProgram {
    GLuint program = 0;
    bool tried = false;
    MeshUniforms u{};
    std::uint64_t frame = 0;  // the frame whose camera and light it was given
  };

  struct SkyUniforms {
    GLint right, up, forward, tanHalf, top, horizon, sunDir, sunColor;
  };
  struct ParticleUniforms {
    GLint viewProj, right, up, additive;
  };
  struct LineUniforms {
    GLint viewProj;
  };
  struct OverlayUniforms {
    GLint screen, texture, alphaOnly;
  };

  bool es = false;
  // Indexed by ShaderProgram. The Mesh slot stays 0, since mesh programs live in meshPrograms,
  // indexed by their feature bits.
  GLuint programs[kShaderProgramCount] = {};
  MeshProgram meshPrograms[kMeshFeatureCount];
  // Raised by drawPlan before anything is drawn, so the first frame is 1 and differs from the 0 a
  // fresh MeshProgram starts with.
  std::uint64_t frameSerial = 0;
  bool plainShading = false;    // low's surfaces
  unsigned shadowFeatures = 0;  // the frame's: kMeshShadows, with kMeshSoftShadows, or none
  SkyUniforms su{};
  ParticleUniforms pu{};
  LineUniforms lu{};
  OverlayUniforms ou{};
  std::vector<Mesh> meshes;
  std::vector<GLuint> textures;
  GLuint instanceVbo = 0, emptyVao = 0;
  // The shadow map's casters: wherever the camera looks, what stands in the sun's box.
  DrawBatcher casterBatcher;
  std::vector<DrawBatch> casterBatches;
  std::vector<InstanceData> casterInstances;
  SkinnedPlan casterBodies;
  // Scratch for drawMeshes: a sort key with the index of its batch, kept between calls to reuse
  // the memory.
  std::vector<std::pair<float, std::uint32_t>> order;
  // Separate from instanceVbo, which already holds the scene's instances when the shadow pass
  // uploads its own.
  GLuint casterVbo = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint lineVao = 0, lineVbo = 0;
  GLuint overlayVao = 0, overlayVbo = 0;
  GLuint fontTexture = 0;
  GLuint plainSampler = 0;                        // material textures at low: one mipmap level per lookup
  GLuint occlusionSampler = 0, whiteTexture = 0;  // the ground occlusion, and what stands in for none
  std::uint64_t fontRevision = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0, sceneSamples = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  GLint shadowViewProj = -1;
  // Set by drawPlan and completed by drawShadows, which adds the shadow texture; only then may a
  // program be given its light.
  SceneLighting lighting;
  SkinnedMeshPass skinned;

  // Gives 0 for ShaderProgram::Mesh; use useMeshProgram for meshes.
  GLuint program(ShaderProgram p) const { return programs[static_cast<int>(p)]; }
  GLint loc(ShaderProgram p, const char* n) const { return glGetUniformLocation(program(p), n); }

  // Where the 3D scene draws: the window (dw x dh) or its own sw x sh buffers.
  struct SceneTarget {
    int dw = 1, dh = 1, sw = 1, sh = 1, samples = 0;
    bool scaled = false;
    bool offscreen() const { return scaled || samples > 0; }
  };
  int maxSamples = 0;

  void lookUpUniforms();
  static MeshUniforms meshUniforms(GLuint program);
  // The program for `features` in use, with this frame's camera and light; null if it does not
  // build (said once).
  const MeshProgram* useMeshProgram(unsigned features, const FramePlan& plan);
  unsigned featuresOf(const MaterialDesc& m) const;
  // The passes of a frame, in the order drawPlan runs them.
  void drawShadows(const GlRenderer& r, const FrameDesc& frame, const FramePlan& plan,
                   const QualitySettings& q);
  void beginScene(const FrameDesc& frame, const SceneTarget& t);
  void drawSky(const FrameDesc& frame, const CameraBasis& cam);
  void drawSkinned(const FramePlan& plan, const SkinnedPlan& skinnedPlan,
                   const std::vector<SkinnedMeshData>& meshes);
  // The opaque batches, or the blended ones (drawn last, over the sky).
  void drawMeshes(const GlRenderer& r, const FramePlan& plan, bool blended);
  void drawParticles(const FramePlan& plan);
  void drawLines(const FramePlan& plan);
  void endScene(const SceneTarget& t);
  void drawOverlay(FontAtlas& atlas, const FramePlan& plan, int dw, int dh);

  void ensureShadowMap(int size);
  void setMaterial(const MeshUniforms& u, const MaterialDesc& m);
  void drawBatch(const DrawBatch& b, GLuint instances);
  void uploadFont(FontAtlas& atlas);

  // Needs the window's context current. GL ignores the name 0 in these deletes, so a renderer
  // whose creation stopped halfway can be destroyed as well. The skinned pass is a member, so it
  // is destroyed after this body, under the same context.
  ~Impl() {
    for (Mesh& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    GLuint buffers[] = {instanceVbo, casterVbo, particleVbo, lineVbo, overlayVbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, particleVao, lineVao, overlayVao};
    glDeleteVertexArrays(4, vaos);
    glDeleteTextures(1, &fontTexture);
    glDeleteSamplers(1, &plainSampler);
    glDeleteSamplers(1, &occlusionSampler);
    glDeleteTextures(1, &whiteTexture);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    GLuint rbs[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, rbs);
    for (GLuint p : programs) glDeleteProgram(p);
    for (const MeshProgram& p : meshPrograms) glDeleteProgram(p.program);
  }

  // The scene's own colour and depth buffers, multisampled when `samples` > 0.
  void ensureSceneTarget(int w, int h, int samples) {
    // Storage is made again only when the size or the sample count changes; the GL names are kept,
    // so the framebuffer is created once.
    if (sceneFbo && sceneW == w && sceneH == h && sceneSamples == samples) return;
    if (!sceneFbo) {
      glGenFramebuffers(1, &sceneFbo);
      glGenRenderbuffers(1, &sceneColor);
      glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // A sample count of 0 gives ordinary single-sampled storage, so one path serves both kinds.
    // Colour and depth must have the same count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    sceneSamples = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneW = w;
    sceneH = h;
  }
};

GlRenderer::GlRenderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {}

// The GL objects are released here by hand, while the context is known to be current, instead of
// when the member would go out of scope.
GlRenderer::~GlRenderer() {
  window_.makeCurrent();
  impl_.reset();
}

// Returns null with `error` set when a program does not build. The half-made renderer is then
// destroyed on the way out, which frees what was linked so far.
std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, std::string& error) {
  window.makeCurrent();
  std::unique_ptr<GlRenderer> r(new GlRenderer(window));
  Impl& g = *r->impl_;
  g.es = !qlDesktopGl();
  for (int i = 0; i < kShaderProgramCount; ++i) {
    if (static_cast<ShaderProgram>(i) == ShaderProgram::Mesh) continue;  // by features, below
    g.programs[i] = link(static_cast<ShaderProgram>(i), g.es, error);
    if (!g.programs[i]) return nullptr;
  }
  // Marked as tried so that useMeshProgram never links it again; its uniforms are found by
  // lookUpUniforms, which therefore has to come after this.
  Impl::MeshProgram& fullest = g.meshPrograms[kFullestMesh];
  fullest.tried = true;
  fullest.program = link(ShaderProgram::Mesh, g.es, error, kFullestMesh);
  if (!fullest.program) return nullptr;
  g.lookUpUniforms();
  glGetIntegerv(GL_MAX_SAMPLES, &g.maxSamples);
  // A bound sampler object overrides the filter and wrap settings of the texture on its unit, so
  // low quality can change the filtering without touching the textures.
  glGenSamplers(1, &g.plainSampler);
  glSamplerParameteri(g.plainSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(g.plainSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(g.plainSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(g.plainSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The ground occlusion ends at the map's edge; one texel, unfiltered: its cells are small and
  // blurred already, and a filtered lookup costs a software rasteriser dearly.
  glGenSamplers(1, &g.occlusionSampler);
  glSamplerParameteri(g.occlusionSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(g.occlusionSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(g.occlusionSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(g.occlusionSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &g.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
  // One mipmap level is enough because the occlusion sampler does not use mipmaps. With the
  // texture's own default filter it would be incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenBuffers(1, &g.instanceVbo);
  glGenBuffers(1, &g.casterVbo);
  // A vertex array with no attributes, for the sky: a core profile refuses to draw with none
  // bound.
  glGenVertexArrays(1, &g.emptyVao);

  glGenVertexArrays(1, &g.particleVao);
  glGenBuffers(1, &g.particleVbo);
  glBindVertexArray(g.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
  // Each particle is two vec4s, at bytes 0 and 16. The divisor of 1 steps them once per instance,
  // so the four corners of a quad see the same values.
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), offset(a * 16));
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &g.lineVao);
  glGenBuffers(1, &g.lineVbo);
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offset(0));
  glEnableVertexAttribArray(1);
  // The colour follows the three position floats, 3 * 4 = 12 bytes in. These offsets are written
  // out, so a change to the layout of LineVertex has to be made here too.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offset(12));

  glGenVertexArrays(1, &g.overlayVao);
  glGenBuffers(1, &g.overlayVbo);
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(0));
  glEnableVertexAttribArray(1);
  // Position, texture coordinate and colour lie at bytes 0, 8 and 16, following two pairs of
  // floats; OverlayVertex must keep that order.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(16));
  glBindVertexArray(0);

  // Only the name and its filters for now: uploadFont gives the texture its storage and pixels.
  // Linear filtering without mipmaps keeps it complete with one level.
  glGenTextures(1, &g.fontTexture);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return r;
}

// At least 1, so a window with no drawable area still gives valid buffer sizes and no division by
// zero.
int GlRenderer::width() const { return std::max(window_.drawableWidth(), 1); }
int GlRenderer::height() const { return std::max(window_.drawableHeight(), 1); }
bool GlRenderer::es() const { return impl_->es; }

// Blocks until the GPU has completed the commands given so far.
void GlRenderer::finish() {
  window_.makeCurrent();
  glFinish();
}

// Copies the mesh into GL buffers and records its layout in a vertex array. The context has to be
// current already. An id beyond the end grows the list, and slots skipped on the way stay zeroed.
void GlRenderer::onMeshCreated(MeshId id, const MeshData& mesh) {
  Impl& g = *impl_;
  if (g.meshes.size() < id) g.meshes.resize(id);
  Impl::Mesh& m = g.meshes[id - 1];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, uv)));
  // The index buffer binding is stored in the vertex array, so it must be bound while m.vao is;
  // drawBatch then needs to bind only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Locations 3 to 8 carry per-instance data. They are only switched on here; drawBatch points
  // them into an instance buffer before each draw, because the buffer and the offset differ by
  // batch.
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// Ids work as for meshes: id 1 is slot 0. The full mipmap chain is made at once, because the
// trilinear filter set below needs it.
void GlRenderer::onTextureCreated(TextureId id, const Bitmap& image) {
  Impl& g = *impl_;
  if (g.textures.size() < id) g.textures.resize(id, 0);
  GLuint& t = g.textures[id - 1];
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // RGBA rows are width * 4 bytes long, so they meet this alignment at any width: 3 pixels make 12
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

namespace {

// The sun as the passes use it: a unit direction (straight down when unset) and its colour.
struct SunLight {
  Vec3 direction;
  Color color;
  float intensity;
};

SunLight sunOf(const FrameDesc& frame) {
  Vec3 d = frame.sun.direction.normalized();
  // A unit vector has a squared length of 1, so a result below 0.5 means there was no direction to
  // normalise.
  if (d.sqrLength() < 0.5f) d = {0, -1, 0};
  return {d, frame.sun.color, std::max(frame.sun.intensity, 0.0f)};
}

}  // namespace

// The initialiser follows the order of MeshUniforms' fields, so the two change together. A uniform
// that a feature set does not use comes back as -1, and GL ignores values set on -1, which lets
// all mesh programs share the same setting code.
GlRenderer::Impl::MeshUniforms GlRenderer::Impl::meshUniforms(GLuint program) {
  auto m = [&](const char* n) { return glGetUniformLocation(program, n); };
  MeshUniforms u{m("uViewProj"), m("uColor"), m("uEmissive"), m("uTexture"), m("uNormalMap"),
                 m("uUvScale"),  {}};
  u.light.lookUp(program);
  return u;
}

// Runs once, after the programs are linked. Other mesh feature sets get their uniforms in
// useMeshProgram, when they are first linked.
void GlRenderer::Impl::lookUpUniforms() {
  MeshProgram& fullest = meshPrograms[kFullestMesh];
  fullest.u = meshUniforms(fullest.program);
  shadowViewProj = loc(ShaderProgram::Shadow, "uLightViewProj");
  auto s = [&](const char* n) { return loc(ShaderProgram::Sky, n); };
  su = {s("uRight"), s("uUp"),      s("uForward"), s("uTanHalf"),
        s("uTop"),   s("uHorizon"), s("uSunDir"),  s("uSunColor")};
  auto p = [&](const char* n) { return loc(ShaderProgram::Particle, n); };
  pu = {p("uViewProj"), p("uRight"), p("uUp"), p("uAdditive")};
  lu = {loc(ShaderProgram::Line, "uViewProj")};
  auto o = [&](const char* n) { return loc(ShaderProgram::Overlay, n); };
  ou = {o("uScreen"), o("uTexture"), o("uAlphaOnly")};
}

// The sun's depth texture, `size` texels square (1 when shadows are off, so the lit shaders'
// shadow sampler always has a depth texture to name).
void GlRenderer::Impl::ensureShadowMap(int size) {
  // A size of 0 or less becomes 1. The storage is replaced only on a change of size, such as when
  // shadows are switched on or off.
  size = std::max(size, 1);
  if (shadowTexture && shadowSize == size) return;
  if (!shadowTexture) {
    glGenTextures(1, &shadowTexture);
    glGenFramebuffers(1, &shadowFbo);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups then return the outcome of a comparison instead of a depth: lit where the reference
  // depth is no greater than the stored one. A shader reads such a texture through a shadow
  // sampler.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // There is no colour attachment, so drawing to and reading from colour are turned off for this
  // framebuffer.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    renderLog("the shadow map cannot be drawn into");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize = size;
}

// What casts, depth only, from the sun: the opaque lit meshes and the bodies in the sun's box,
// wherever the camera looks (a building behind the camera still shades the street ahead).
void GlRenderer::Impl::drawShadows(const GlRenderer& r, const FrameDesc& frame, const FramePlan& plan,
                                   const QualitySettings& q) {
  // Comes before the early return, so that the lighting names a depth texture with shadows off
  // too.
  ensureShadowMap(lighting.shadows ? q.shadowMapSize : 1);
  lighting.shadowTexture = shadowTexture;
  if (!lighting.shadows) return;
  casterBatcher.casters(frame, lighting.shadowViewProj, r.meshInfo(), r.castsShadow(), casterBatches,
                        casterInstances);
  if (!casterInstances.empty())
    upload(casterVbo, casterInstances.data(), casterInstances.size() * sizeof(InstanceData));
  // The bodies are planned with the camera's basis but the sun's view-projection, so those outside
  // the camera's view can still cast.
  CameraBasis sunView = plan.camera;
  sunView.viewProjection = lighting.shadowViewProj;
  casterBodies.build(frame, sunView, q, static_cast<std::uint32_t>(r.skinnedMeshes().size()), true);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // glClear skips the depth buffer while depth writes are masked, so the mask goes on first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces: the maps' ground is a single-sided plane, and boxes stay watertight either way.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Moves the stored depth away from the sun, by 1.5 times the surface's slope plus 2 of the
  // smallest depth steps, so that a lit surface does not shade itself in stripes. It has to be off
  // again before the scene is drawn.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program(ShaderProgram::Shadow));
  glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, lighting.shadowViewProj.m);
  for (const DrawBatch& b : casterBatches) drawBatch(b, casterVbo);
  skinned.drawDepth(es, lighting.shadowViewProj, casterBodies, r.skinnedMeshes());
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// After the opaque things, on the far plane: only the pixels nothing covers are shaded.
void GlRenderer::Impl::drawSky(const FrameDesc& frame, const CameraBasis& cam) {
  // Set before the early return, so the state left behind is the same with or without a sky.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (!frame.drawSky) return;
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is 1, the same as the far plane's, so a strict less-than test would reject
  // the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  const SunLight sun = sunOf(frame);
  glUseProgram(program(ShaderProgram::Sky));
  uniform3(su.right, cam.right);
  uniform3(su.up, cam.up);
  uniform3(su.forward, cam.forward);
  glUniform2f(su.tanHalf, cam.tanHalfX, cam.tanHalfY);
  uniform3(su.top, frame.sky.top);
  uniform3(su.horizon, frame.sky.horizon);
  uniform3(su.sunDir, sun.direction);
  uniform3(su.sunColor, sun.color, sun.intensity);
  glBindVertexArray(emptyVao);
  // A single triangle with no vertex data; the vertex shader has only the vertex number to place
  // its corners.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Works out which mesh program a material needs in this frame. A normal map counts only along with
// a valid texture. Occlusion is added last, and not for unlit surfaces, so it follows the frame's
// setting as well as the material.
unsigned GlRenderer::Impl::featuresOf(const MaterialDesc& m) const {
  const bool tex = m.texture != kInvalidId && m.texture <= textures.size();
  const bool normals = tex && m.normalTexture != kInvalidId && m.normalTexture <= textures.size();
  unsigned f = ShaderLibrary::meshFeatures(m.mapping, tex, normals, m.unlit, plainShading, shadowFeatures);
  return lighting.occlusion && !(f & kMeshUnlit) ? f | kMeshOcclusion : f;
}

const GlRenderer::Impl::MeshProgram* GlRenderer::Impl::useMeshProgram(unsigned features,
                                                                      const FramePlan& plan) {
  if (features >= kMeshFeatureCount) return nullptr;
  MeshProgram& p = meshPrograms[features];
  // A set that failed to link stays marked as tried with program 0, so it is neither linked nor
  // logged again each frame.
  if (!p.tried) {
    p.tried = true;
    std::string error;
    p.program = link(ShaderProgram::Mesh, es, error, features);
    if (!p.program) {
      renderLog(error + "; the meshes of that kind are not drawn");
      return nullptr;
    }
    p.u = meshUniforms(p.program);
  }
  if (!p.program) return nullptr;
  glUseProgram(p.program);
  // Uniform values stay with their program, so the camera and the light are sent once per program
  // and frame, however many materials share it. This relies on neither changing between drawPlan's
  // passes.
  if (p.frame != frameSerial) {
    p.frame = frameSerial;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, plan.camera.viewProjection.m);
    glUniform1i(p.u.texture, 0);
    glUniform1i(p.u.normalMap, kNormalTextureUnit);
    p.u.light.apply(lighting);
  }
  return &p;
}

// Expects the program that `u` belongs to in use and texture unit 0 active, and leaves unit 0
// active again.
void GlRenderer::Impl::setMaterial(const MeshUniforms& u, const MaterialDesc& m) {
  glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
  uniform3(u.emissive, m.emissive);
  glUniform2f(u.uvScale, m.uvScale.x, m.uvScale.y);
  // The same tests as in featuresOf. They must agree, or a program built to sample a texture would
  // find none bound.
  const bool tex = m.texture != kInvalidId && m.texture <= textures.size();
  glBindTexture(GL_TEXTURE_2D, tex ? textures[m.texture - 1] : 0);
  const bool normals = tex && m.normalTexture != kInvalidId && m.normalTexture <= textures.size();
  glActiveTexture(GL_TEXTURE0 + kNormalTextureUnit);
  glBindTexture(GL_TEXTURE_2D, normals ? textures[m.normalTexture - 1] : 0);
  glActiveTexture(GL_TEXTURE0);
}

// Draws one batch from the given instance buffer, for the scene and the shadow map alike. A batch
// whose mesh id is unset or out of range is skipped.
void GlRenderer::Impl::drawBatch(const DrawBatch& b, GLuint instances) {
  if (b.mesh == kInvalidId || b.mesh > meshes.size()) return;
  const Mesh& mesh = meshes[b.mesh - 1];
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // The draw call takes no first instance, so the attributes are pointed at the batch's own start
  // instead. Locations 3 to 7 read five vec4s, the first 80 bytes of an InstanceData; location 5,
  // for example, reads at base + 32.
  std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(InstanceData);
  for (GLuint a = 0; a < 5; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), offset(base + a * 16));
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        offset(base + offsetof(InstanceData, lightMask)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.instanceCount));
}

// The zombies' skinned bodies: opaque, so they go before the mesh pass and its blended batches.
void GlRenderer::Impl::drawSkinned(const FramePlan& plan, const SkinnedPlan& skinnedPlan,
                                   const std::vector<SkinnedMeshData>& meshes) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // A mirrored camera reverses the winding on screen, so the front faces become the clockwise
  // ones; without this the culling would remove the wrong side.
  glFrontFace(plan.camera.mirrored ? GL_CW : GL_CCW);
  skinned.draw(es, lighting, shadowFeatures, plan, skinnedPlan, meshes);
}

// Called twice a frame, before and after the sky, and sets all the depth and culling state it
// needs because drawSky changes it in between. Both calls read the instances drawPlan uploaded.
void GlRenderer::Impl::drawMeshes(const GlRenderer& r, const FramePlan& plan, bool blended) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(plan.camera.mirrored ? GL_CW : GL_CCW);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against depth but do not write it, so they do not hide what is
    // drawn behind them later, such as particles.
    glDepthMask(GL_FALSE);
  }
  // Unit 0 only: normal maps on their own unit keep the filter of their texture.
  glBindSampler(0, plainShading ? plainSampler : 0);
  glActiveTexture(GL_TEXTURE0);
  MaterialId current = kInvalidId;
  const MeshProgram* p = nullptr;
  order.clear();
  for (std::size_t i = 0; i < plan.batches.size(); ++i) {
    const DrawBatch& b = plan.batches[i];
    if (b.blended != blended) continue;
    float nearest = 1e30f;
    for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
      // Elements 12 to 14 of the model matrix are its translation, so the distance is to the
      // instance's origin, not to its nearest surface. A batch takes the smallest one: instances
      // at 12 m and 3 m give 3.
      const float* m = plan.instances[b.firstInstance + k].model;
      nearest = std::min(nearest, distance(Vec3{m[12], m[13], m[14]}, plan.camera.position));
    }
    // Opaque ones nearest first, so the depth test spares the pixels they hide; blended ones
    // in the order they came.
    order.push_back({blended ? static_cast<float>(i) : nearest, static_cast<std::uint32_t>(i)});
  }
  std::sort(order.begin(), order.end());
  for (const auto& [key, index] : order) {
    const DrawBatch& b = plan.batches[index];
    // Consecutive batches of one material share the setup. With an unknown material, or a program
    // that did not build, `p` is null and its batches are skipped.
    if (b.material != current) {
      current = b.material;
      const MaterialDesc* m = r.material(b.material);
      p = m ? useMeshProgram(featuresOf(*m), plan) : nullptr;
      if (p) setMaterial(p->u, *m);
    }
    if (p) drawBatch(b, instanceVbo);
  }
  // Sampler 0 hands unit 0 back to the textures' own settings, which the overlay needs.
  glBindSampler(0, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::drawParticles(const FramePlan& plan) {
  // Smoke and blood first, then light on top.
  glDisable(GL_CULL_FACE);
  // Particles are hidden by nearer surfaces through the depth test drawMeshes left on, but do not
  // write depth, so they do not cut each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (plan.alphaParticles.empty() && plan.additiveParticles.empty()) return;
  const CameraBasis& cam = plan.camera;
  glUseProgram(program(ShaderProgram::Particle));
  glUniformMatrix4fv(pu.viewProj, 1, GL_FALSE, cam.viewProjection.m);
  uniform3(pu.right, cam.right);
  uniform3(pu.up, cam.up);
  glBindVertexArray(particleVao);
  for (const auto* list : {&plan.alphaParticles, &plan.additiveParticles}) {
    if (list->empty()) continue;
    bool add = list == &plan.additiveParticles;
    // Alpha particles cover what is behind them in proportion to their alpha; additive ones are
    // summed onto it, so their order among themselves does not matter.
    glBlendFunc(add ? GL_ONE : GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(pu.additive, add ? 1 : 0);
    upload(particleVbo, list->data(), list->size() * sizeof(ParticleInstance));
    // Four strip corners per instance, with the particle's data taken from the per-instance
    // attributes.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list->size()));
  }
}

void GlRenderer::Impl::drawLines(const FramePlan& plan) {
  glDisable(GL_BLEND);
  if (!plan.depthLines.empty() || !plan.topLines.empty()) {
    glUseProgram(program(ShaderProgram::Line));
    glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, plan.camera.viewProjection.m);
    glBindVertexArray(lineVao);
    // The depth-tested lines must come first, because the test is turned off for the top ones and
    // is not turned on again here.
    for (const auto* list : {&plan.depthLines, &plan.topLines}) {
      if (list->empty()) continue;
      if (list == &plan.topLines) glDisable(GL_DEPTH_TEST);
      upload(lineVbo, list->data(), list->size() * sizeof(LineVertex));
      glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list->size()));
    }
  }
  glDepthMask(GL_TRUE);
  // Leaves depth testing off for the overlay, which does not set it itself.
  glDisable(GL_DEPTH_TEST);
}

// Sends the atlas again only when its revision has changed since the last upload.
void GlRenderer::Impl::uploadFont(FontAtlas& atlas) {
  if (atlas.revision() == fontRevision) return;
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // The atlas has one byte per texel, so its rows need not be a multiple of 4 bytes: a row of 510
  // would be read as 512 under the usual alignment. It is put back to 4 afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  fontRevision = atlas.revision();
}

void GlRenderer::Impl::drawOverlay(FontAtlas& atlas, const FramePlan& plan, int dw, int dh) {
  if (plan.overlayBatches.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  uploadFont(atlas);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program(ShaderProgram::Overlay));
  glUniform2f(ou.screen, static_cast<float>(dw), static_cast<float>(dh));
  glUniform1i(ou.texture, 0);
  glBindVertexArray(overlayVao);
  upload(overlayVbo, plan.overlayVertices.data(), plan.overlayVertices.size() * sizeof(OverlayVertex));
  for (const OverlayBatch& b : plan.overlayBatches) {
    if (b.vertexCount == 0) continue;
    // A batch without a valid texture draws from the font atlas, whose single channel the shader
    // is told to take as alpha.
    bool atlasBatch = b.texture == kInvalidId || b.texture > textures.size();
    glBindTexture(GL_TEXTURE_2D, atlasBatch ? fontTexture : textures[b.texture - 1]);
    glUniform1i(ou.alphaOnly, atlasBatch ? 1 : 0);
    // An empty clip rectangle means no clipping, not that nothing is drawn.
    if (b.clip.w > 0 && b.clip.h > 0) {
      glEnable(GL_SCISSOR_TEST);
      int x = static_cast<int>(std::floor(b.clip.x)), y = static_cast<int>(std::floor(b.clip.y));
      int w = static_cast<int>(std::ceil(b.clip.w)), h = static_cast<int>(std::ceil(b.clip.h));
      // Clips count from the top of the window and GL's scissor from the bottom. In a window 720
      // high, a clip at y 100 with height 50 starts at 720 - 150 = 570.
      glScissor(x, dh - (y + h), w, h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
  }
  // The scissor also limits clears and blits, so it must not outlast the overlay.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

// Binds the target the 3D scene draws into and clears it to the horizon: the window itself, or
// the scene's own buffers when it draws at a reduced scale or multisampled.
void GlRenderer::Impl::beginScene(const FrameDesc& frame, const SceneTarget& t) {
  if (t.offscreen()) {
    ensureSceneTarget(t.sw, t.sh, t.samples);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, t.sw, t.sh);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, t.dw, t.dh);
  }
  // glClear obeys the scissor and the depth mask, so both are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color& hz = frame.sky.horizon;
  glClearColor(hz.r, hz.g, hz.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Impl::endScene(const SceneTarget& t) {
  // Drawn straight into the window, the scene needs no copy.
  if (!t.offscreen()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A multisampled buffer resolves at its own size; only a reduced single-sampled one stretches.
  glBlitFramebuffer(0, 0, t.sw, t.sh, 0, 0, t.dw, t.dh, GL_COLOR_BUFFER_BIT,
                    t.samples > 0 ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, t.dw, t.dh);
}

// Draws one frame into the window's back buffer. The lighting, the features and the frame number
// are set before the first pass, since the programs pick them up as they are first used.
void GlRenderer::drawPlan(const FrameDesc& frame, const FramePlan& plan) {
  Impl& g = *impl_;
  window_.makeCurrent();
  const int dw = width(), dh = height();
  const QualitySettings& q = qualitySettings();
  const float scale = sceneScale(q, dw, dh, pixelBudget());
  Impl::SceneTarget t;
  t.dw = dw;
  t.dh = dh;
  // Rounded and kept at 1 or more: a width of 1281 at scale 0.5 gives 640.5, which becomes 641.
  t.sw = std::max(1, static_cast<int>(std::lround(dw * scale)));
  t.sh = std::max(1, static_cast<int>(std::lround(dh * scale)));
  t.scaled = scale < 0.999f;
  // Multisampling only at the window's own size, where the resolve needs no stretch, and not
  // on OpenGL ES, where the window's buffer need not match ours in format for the resolve.
  t.samples = t.scaled || g.es ? 0 : std::min(q.msaaSamples, g.maxSamples);
  g.lighting = SceneLighting::of(frame, plan, q);
  const TextureId occ = frame.occlusion.texture;
  // The id is checked against the list before it is used as an index; a slot whose texture was
  // never created holds 0 and counts as no occlusion.
  const bool occlusionKnown = g.lighting.occlusion && occ <= g.textures.size() && g.textures[occ - 1] != 0;
  g.lighting.occlusion = occlusionKnown && q.groundOcclusion;
  g.lighting.occlusionTexture = g.lighting.occlusion ? g.textures[occ - 1] : g.whiteTexture;
  g.lighting.occlusionSampler = g.occlusionSampler;
  g.plainShading = q.plainShading;
  g.shadowFeatures =
      !g.lighting.shadows ? 0 : (q.softShadows ? kMeshShadows | kMeshSoftShadows : kMeshShadows);
  ++g.frameSerial;
  // One upload serves both drawMeshes calls, as the batches index into the same instance list.
  if (!plan.batches.empty())
    upload(g.instanceVbo, plan.instances.data(), plan.instances.size() * sizeof(InstanceData));
  // Ahead of the scene because it supplies the shadow map the lit passes read. It can leave its
  // own framebuffer and viewport bound, which beginScene replaces.
  g.drawShadows(*this, frame, plan, q);
  g.beginScene(frame, t);
  g.drawSkinned(plan, lastSkinnedPlan(), skinnedMeshes());
  g.drawMeshes(*this, plan, false);
  g.drawSky(frame, plan.camera);
  g.drawMeshes(*this, plan, true);
  g.drawParticles(plan);
  g.drawLines(plan);
  g.endScene(t);
  // The overlay, at the window's full resolution.
  g.drawOverlay(font(), plan, dw, dh);
  glBindVertexArray(0);
}

// Reads the back buffer, so it belongs after drawPlan and before the buffers are swapped; a swap
// leaves its contents undefined. On failure `out` is left an empty bitmap.
bool GlRenderer::readPixels(Bitmap& out) {
  window_.makeCurrent();
  const int w = width(), h = height();
  out = Bitmap(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels().data());
  if (glGetError() != GL_NO_ERROR) {
    renderLog("reading the frame back failed");
    out = Bitmap();
    return false;
  }
  // GL returns the bottom row first, while the bitmap keeps the top row first.
  out.flipVertically();
  // Blending leaves partial alpha in the window; a screenshot is opaque.
  for (std::size_t i = 3; i < out.pixels().size(); i += 4) out.pixels()[i] = 255;
  return true;
}

}  // namespace ql
