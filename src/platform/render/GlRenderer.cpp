#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/RenderLog.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SkinnedMeshPass.h"
#include "platform/render/Window.h"

namespace ql {

namespace {

GLuint compile(GLenum stage, const std::string& src, const char* name, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(ShaderProgram p, bool es, std::string& error) {
  const char* name = ShaderLibrary::name(p);
  GLuint vs = compile(GL_VERTEX_SHADER, ShaderLibrary::source(p, ShaderStage::Vertex, es), name, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, ShaderLibrary::source(p, ShaderStage::Fragment, es), name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
    error = std::string(name) + " shaders do not link: " + log;
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

void upload(GLuint vbo, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Orphan then fill, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void uniform3(GLint loc, const Color& c, float k = 1) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }
void uniform3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

struct GlRenderer::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct MeshUniforms {
    GLint viewProj, cameraPos, fogRange, color, emissive, unlit, hasTexture, texture, uvScale, sunDir,
        sunColor, ambient, lightCount, lightPosRange, lightColor, fogOn, fogPerPixel, fogColor;
  };

  bool es = false;
  GLuint programs[kShaderProgramCount] = {};
  MeshUniforms mu{};
  std::vector<Mesh> meshes;
  std::vector<GLuint> textures;
  GLuint instanceVbo = 0, emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint lineVao = 0, lineVbo = 0;
  GLuint overlayVao = 0, overlayVbo = 0;
  GLuint fontTexture = 0;
  std::uint64_t fontRevision = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  SkinnedMeshPass skinned;

  GLuint program(ShaderProgram p) const { return programs[static_cast<int>(p)]; }
  GLint loc(ShaderProgram p, const char* n) const { return glGetUniformLocation(program(p), n); }

  ~Impl() {
    for (Mesh& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    GLuint buffers[] = {instanceVbo, particleVbo, lineVbo, overlayVbo};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {emptyVao, particleVao, lineVao, overlayVao};
    glDeleteVertexArrays(4, vaos);
    glDeleteTextures(1, &fontTexture);
    glDeleteFramebuffers(1, &sceneFbo);
    GLuint rbs[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, rbs);
    for (GLuint p : programs) glDeleteProgram(p);
  }

  void ensureSceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return;
    if (!sceneFbo) {
      glGenFramebuffers(1, &sceneFbo);
      glGenRenderbuffers(1, &sceneColor);
      glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneW = w;
    sceneH = h;
  }
};

GlRenderer::GlRenderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  window_.makeCurrent();
  impl_.reset();
}

std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, std::string& error) {
  window.makeCurrent();
  std::unique_ptr<GlRenderer> r(new GlRenderer(window));
  Impl& g = *r->impl_;
  g.es = !qlDesktopGl();
  for (int i = 0; i < kShaderProgramCount; ++i) {
    g.programs[i] = link(static_cast<ShaderProgram>(i), g.es, error);
    if (!g.programs[i]) return nullptr;
  }
  auto m = [&](const char* n) { return g.loc(ShaderProgram::Mesh, n); };
  g.mu = {m("uViewProj"), m("uCameraPos"),   m("uFogRange"),   m("uColor"),         m("uEmissive"),
          m("uUnlit"),    m("uHasTexture"),  m("uTexture"),    m("uUvScale"),       m("uSunDir"),
          m("uSunColor"), m("uAmbient"),     m("uLightCount"), m("uLightPosRange"), m("uLightColor"),
          m("uFogOn"),    m("uFogPerPixel"), m("uFogColor")};

  glGenBuffers(1, &g.instanceVbo);
  glGenVertexArrays(1, &g.emptyVao);

  glGenVertexArrays(1, &g.particleVao);
  glGenBuffers(1, &g.particleVbo);
  glBindVertexArray(g.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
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
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offset(12));

  glGenVertexArrays(1, &g.overlayVao);
  glGenBuffers(1, &g.overlayVbo);
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), offset(16));
  glBindVertexArray(0);

  glGenTextures(1, &g.fontTexture);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return r;
}

int GlRenderer::width() const { return std::max(window_.drawableWidth(), 1); }
int GlRenderer::height() const { return std::max(window_.drawableHeight(), 1); }
bool GlRenderer::es() const { return impl_->es; }

void GlRenderer::finish() {
  window_.makeCurrent();
  glFinish();
}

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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void GlRenderer::onTextureCreated(TextureId id, const Bitmap& image) {
  Impl& g = *impl_;
  if (g.textures.size() < id) g.textures.resize(id, 0);
  GLuint& t = g.textures[id - 1];
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlRenderer::drawPlan(const FrameDesc& frame, const FramePlan& plan) {
  Impl& g = *impl_;
  window_.makeCurrent();
  const int dw = width(), dh = height();
  const QualitySettings& q = qualitySettings();
  const float scale = sceneScale(q, dw, dh, pixelBudget());
  const bool scaled = scale < 0.999f;
  const int sw = std::max(1, static_cast<int>(std::lround(dw * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(dh * scale)));
  if (scaled) {
    g.ensureSceneTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
    glViewport(0, 0, sw, sh);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color& hz = frame.sky.horizon;
  glClearColor(hz.r, hz.g, hz.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const CameraBasis& cam = plan.camera;
  Vec3 sunDir = frame.sun.direction.normalized();
  if (sunDir.sqrLength() < 0.5f) sunDir = {0, -1, 0};
  Color sun = frame.sun.color;
  float sunK = std::max(frame.sun.intensity, 0.0f);

  // Sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (frame.drawSky) {
    glUseProgram(g.program(ShaderProgram::Sky));
    auto l = [&](const char* n) { return g.loc(ShaderProgram::Sky, n); };
    uniform3(l("uRight"), cam.right);
    uniform3(l("uUp"), cam.up);
    uniform3(l("uForward"), cam.forward);
    glUniform2f(l("uTanHalf"), cam.tanHalfX, cam.tanHalfY);
    uniform3(l("uTop"), frame.sky.top);
    uniform3(l("uHorizon"), frame.sky.horizon);
    uniform3(l("uSunDir"), sunDir);
    uniform3(l("uSunColor"), sun, sunK);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // Meshes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(cam.mirrored ? GL_CW : GL_CCW);
  g.skinned.draw(g.es, frame, plan, lastSkinnedPlan(), skinnedMeshes(), q);
  if (!plan.batches.empty()) {
    upload(g.instanceVbo, plan.instances.data(), plan.instances.size() * sizeof(InstanceData));
    const Impl::MeshUniforms& u = g.mu;
    glUseProgram(g.program(ShaderProgram::Mesh));
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, cam.viewProjection.m);
    uniform3(u.cameraPos, cam.position);
    glUniform2f(u.fogRange, frame.fog.start, std::max(frame.fog.end, frame.fog.start + 1e-3f));
    glUniform1i(u.fogOn, frame.fog.enabled ? 1 : 0);
    glUniform1i(u.fogPerPixel, q.perPixelFog ? 1 : 0);
    uniform3(u.fogColor, frame.fog.color);
    uniform3(u.sunDir, sunDir);
    uniform3(u.sunColor, sun, sunK);
    uniform3(u.ambient, frame.ambient);
    float posRange[4 * kMaxPointLights] = {}, colors[3 * kMaxPointLights] = {};
    int lights = std::min(static_cast<int>(plan.lights.size()), kMaxPointLights);
    for (int i = 0; i < lights; ++i) {
      const PointLight& pl = plan.lights[static_cast<std::size_t>(i)];
      posRange[i * 4] = pl.position.x;
      posRange[i * 4 + 1] = pl.position.y;
      posRange[i * 4 + 2] = pl.position.z;
      posRange[i * 4 + 3] = pl.range;
      colors[i * 3] = pl.color.r * pl.intensity;
      colors[i * 3 + 1] = pl.color.g * pl.intensity;
      colors[i * 3 + 2] = pl.color.b * pl.intensity;
    }
    glUniform1i(u.lightCount, lights);
    glUniform4fv(u.lightPosRange, kMaxPointLights, posRange);
    glUniform3fv(u.lightColor, kMaxPointLights, colors);
    glUniform1i(u.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    MaterialId current = kInvalidId;
    bool blending = false;
    for (const DrawBatch& b : plan.batches) {
      if (b.blended && !blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        blending = true;
      }
      if (b.material != current) {
        current = b.material;
        const MaterialDesc* m = material(b.material);
        if (!m) continue;
        glUniform4f(u.color, m->color.r, m->color.g, m->color.b, m->color.a);
        uniform3(u.emissive, m->emissive);
        glUniform1i(u.unlit, m->unlit ? 1 : 0);
        glUniform2f(u.uvScale, m->uvScale.x, m->uvScale.y);
        bool tex = validTexture(m->texture) && m->texture <= g.textures.size();
        glUniform1i(u.hasTexture, tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex ? g.textures[m->texture - 1] : 0);
      }
      if (b.mesh == kInvalidId || b.mesh > g.meshes.size()) continue;
      const Impl::Mesh& mesh = g.meshes[b.mesh - 1];
      glBindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
      std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(InstanceData);
      for (GLuint a = 0; a < 5; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), offset(base + a * 16));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Particles: smoke and blood first, then light on top.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (!plan.alphaParticles.empty() || !plan.additiveParticles.empty()) {
    glUseProgram(g.program(ShaderProgram::Particle));
    glUniformMatrix4fv(g.loc(ShaderProgram::Particle, "uViewProj"), 1, GL_FALSE, cam.viewProjection.m);
    uniform3(g.loc(ShaderProgram::Particle, "uRight"), cam.right);
    uniform3(g.loc(ShaderProgram::Particle, "uUp"), cam.up);
    GLint additive = g.loc(ShaderProgram::Particle, "uAdditive");
    glBindVertexArray(g.particleVao);
    for (const auto* list : {&plan.alphaParticles, &plan.additiveParticles}) {
      if (list->empty()) continue;
      bool add = list == &plan.additiveParticles;
      glBlendFunc(add ? GL_ONE : GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glUniform1i(additive, add ? 1 : 0);
      upload(g.particleVbo, list->data(), list->size() * sizeof(ParticleInstance));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list->size()));
    }
  }

  // Debug lines.
  glDisable(GL_BLEND);
  if (!plan.depthLines.empty() || !plan.topLines.empty()) {
    glUseProgram(g.program(ShaderProgram::Line));
    glUniformMatrix4fv(g.loc(ShaderProgram::Line, "uViewProj"), 1, GL_FALSE, cam.viewProjection.m);
    glBindVertexArray(g.lineVao);
    for (const auto* list : {&plan.depthLines, &plan.topLines}) {
      if (list->empty()) continue;
      if (list == &plan.topLines) glDisable(GL_DEPTH_TEST);
      upload(g.lineVbo, list->data(), list->size() * sizeof(LineVertex));
      glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list->size()));
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
  }

  // Overlay, at the window's full resolution.
  if (!plan.overlayBatches.empty()) {
    FontAtlas& atlas = font();
    glActiveTexture(GL_TEXTURE0);
    if (atlas.revision() != g.fontRevision) {
      glBindTexture(GL_TEXTURE_2D, g.fontTexture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.pixels().data());
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      g.fontRevision = atlas.revision();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program(ShaderProgram::Overlay));
    glUniform2f(g.loc(ShaderProgram::Overlay, "uScreen"), static_cast<float>(dw), static_cast<float>(dh));
    glUniform1i(g.loc(ShaderProgram::Overlay, "uTexture"), 0);
    GLint alphaOnly = g.loc(ShaderProgram::Overlay, "uAlphaOnly");
    glBindVertexArray(g.overlayVao);
    upload(g.overlayVbo, plan.overlayVertices.data(), plan.overlayVertices.size() * sizeof(OverlayVertex));
    for (const OverlayBatch& b : plan.overlayBatches) {
      if (b.vertexCount == 0) continue;
      bool atlasBatch = b.texture == kInvalidId || b.texture > g.textures.size();
      glBindTexture(GL_TEXTURE_2D, atlasBatch ? g.fontTexture : g.textures[b.texture - 1]);
      glUniform1i(alphaOnly, atlasBatch ? 1 : 0);
      if (b.clip.w > 0 && b.clip.h > 0) {
        glEnable(GL_SCISSOR_TEST);
        int x = static_cast<int>(std::floor(b.clip.x)), y = static_cast<int>(std::floor(b.clip.y));
        int w = static_cast<int>(std::ceil(b.clip.w)), h = static_cast<int>(std::ceil(b.clip.h));
        glScissor(x, dh - (y + h), w, h);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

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
  out.flipVertically();
  // Blending leaves partial alpha in the window; a screenshot is opaque.
  for (std::size_t i = 3; i < out.pixels().size(); i += 4) out.pixels()[i] = 255;
  return true;
}

}  // namespace ql
