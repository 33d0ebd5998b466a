/*
 * Draws skinned bodies in two passes, depth for the shadow map and then lit, from a plan of
 * batches, instances and bone matrices. Either entry point first makes sure the programs exist,
 * then uploads that plan's bones and instances, sets the program's uniforms and issues one
 * instanced draw per batch. Both passes share one instance buffer and one bone texture, so each
 * upload replaces the last and must be followed by its own draws. Programs are built on the first
 * non-empty draw and meshes when a batch first names them, all with the GL context current.
 */
#include "platform/render/SkinnedMeshPass.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/render/GlApi.h"
#include "platform/render/GlLighting.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderLog.h"
#include "platform/render/ShaderLibrary.h"

namespace ql {

namespace {

// Bone i is four texels, its columns, at x = (i % 64) * 4 and y = i / 64: bone 70 starts at (24,
// 1). The 64 must equal kBonesPerRow, which sets the texture's width. aSkin holds two bone
// indices, the first one's weight (the second gets the rest), and region plus position along the
// limb: 2.4 is region 2, 0.4 along, so the fraction must stay below 1. Adding 0.5 rounds before
// int() truncates. The normal takes the bone matrix directly, which is right for rotation and even
// scale only.
const char* kSkinnedVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aSkin;
layout(location = 3) in vec4 iBones;
layout(location = 4) in vec4 iSkin;
layout(location = 5) in vec4 iShirt;
layout(location = 6) in vec4 iTrousers;
layout(location = 7) in vec4 iEyes;
layout(location = 8) in vec4 iTint;
uniform highp sampler2D uBones;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vRest;
out float vAlong;
flat out int vRegion;
flat out vec2 vLook;
flat out vec3 vSkinColor;
flat out vec3 vCloth;
flat out vec3 vEyes;
flat out vec4 vTint;
out float vFog;
flat out int vLights;
mat4 bone(int i) {
  int x = (i % 64) * 4;
  int y = i / 64;
  return mat4(texelFetch(uBones, ivec2(x, y), 0), texelFetch(uBones, ivec2(x + 1, y), 0),
              texelFetch(uBones, ivec2(x + 2, y), 0), texelFetch(uBones, ivec2(x + 3, y), 0));
}
void main() {
  int first = int(iBones.x + 0.5);
  mat4 skin = bone(first + int(aSkin.x + 0.5)) * aSkin.z + bone(first + int(aSkin.y + 0.5)) * (1.0 - aSkin.z);
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = mat3(skin) * aNormal;
  vWorldPos = world.xyz;
  vRest = aPosition;
  int region = int(floor(aSkin.w));
  vRegion = region;
  vAlong = aSkin.w - float(region);
  vLook = iBones.yz;
  vSkinColor = iSkin.rgb;
  vCloth = region == 2 ? iTrousers.rgb : iShirt.rgb;
  vEyes = iEyes.rgb;
  vTint = iTint;
  vLights = lightList(iBones.w);
  float d = length(world.xyz - uCameraPos);
  vFog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * world;
}
)";

// The noise is sampled at the rest position, so stains and holes stay put on a moving body, and
// the seed shifts the pattern. Regions 1 and 2 are cloth, 3 glows, 4 is darkened skin and the rest
// is skin. With a tear of 0.5, noise above 0.8 is a hole and 0.75 to 0.8 its dark rim. A seed of
// 0.1 ends region 1's cloth near 0.78 along. Where vAlong is 0 the length does not cut, only holes
// do. Blood stops at region 2, leaving 3 and 4 clear.
const char* kSkinnedFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vRest;
in float vAlong;
flat in int vRegion;
flat in vec2 vLook;
flat in vec3 vSkinColor;
flat in vec3 vCloth;
flat in vec3 vEyes;
flat in vec4 vTint;
in float vFog;
flat in int vLights;
out vec4 fragColor;
float hash3(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise3(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash3(i), hash3(i + vec3(1.0, 0.0, 0.0)), f.x),
                 mix(hash3(i + vec3(0.0, 1.0, 0.0)), hash3(i + vec3(1.0, 1.0, 0.0)), f.x), f.y),
             mix(mix(hash3(i + vec3(0.0, 0.0, 1.0)), hash3(i + vec3(1.0, 0.0, 1.0)), f.x),
                 mix(hash3(i + vec3(0.0, 1.0, 1.0)), hash3(i + vec3(1.0, 1.0, 1.0)), f.x), f.y), f.z);
}
void main() {
  float seed = vLook.x;
  float tear = vLook.y;
  vec3 q = vRest * 13.0 + vec3(seed * 37.0, seed * 11.0, seed * 23.0);
  float n = noise3(q) * 0.65 + noise3(q * 2.7) * 0.35;
  float mottle = noise3(vRest * 5.0 + seed * 19.0);
  vec3 skin = vSkinColor * (0.78 + 0.4 * mottle);
  // Bruised, veined patches on the skin.
  skin = mix(skin, vec3(0.32, 0.22, 0.34), smoothstep(0.62, 0.8, noise3(vRest * 9.0 + seed * 7.0)) * 0.5);
  vec3 col = skin;
  vec3 glow = vec3(0.0);
  if (vRegion == 3) {
    col = vEyes * 0.4;
    glow = vEyes;
  } else if (vRegion == 4) {
    col = skin * 0.18;
  } else if (vRegion == 1 || vRegion == 2) {
    // Sleeves and trouser legs end where the seed says, raggedly; holes where the cloth tore.
    float len = vRegion == 1 ? mix(0.2, 1.0, fract(seed * 7.31)) : mix(0.55, 1.05, fract(seed * 3.17));
    float edge = vAlong + (n - 0.5) * 0.3;
    float holeAt = 1.0 - tear * 0.4;
    bool bare = (vAlong > 0.0 && edge > len) || n > holeAt;
    vec3 cloth = vCloth * (0.75 + 0.45 * noise3(q * 0.6));
    col = bare ? skin : cloth;
    if (!bare && (n > holeAt - 0.05 || (vAlong > 0.0 && edge > len - 0.05))) col = cloth * 0.45;
  }
  // Old blood, dark and soaked in.
  float b = noise3(vRest * 4.0 + seed * 53.0);
  col = mix(col, vec3(0.26, 0.02, 0.02), smoothstep(0.64, 0.74, b) * 0.85 * step(float(vRegion), 2.5));
  col *= vTint.rgb;
  // The scenery's light: linear, with the sun's shadow, through the same tone curve; the eyes'
  // glow is a display colour laid on top.
  vec3 nrm = normalize(vNormal);
  vec3 rgb = toDisplay(litColor(toLinear(col), vWorldPos, nrm, 1.0, vLights)) + glow;
  rgb = mix(rgb, uFogColor, fogAmount(vWorldPos, vFog));
  fragColor = vec4(rgb, 1.0);
}
)";

// Depth only, for the sun's shadow map.
std::string preamble(bool es) {
  // highp sampler2D matters for the bones, as ES defaults to lowp. There is no default for
  // sampler2DShadow here, so the lighting text's explicit highp on uShadowMap is what lets it
  // compile.
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
            : "#version 330 core\n";
}

// With a buffer bound, GL takes the attribute pointer as a byte offset into it; the pointer is
// never dereferenced.
void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

std::string SkinnedMeshPass::vertexSource(bool es) {
  return preamble(es) + ShaderLibrary::lightList() + kSkinnedVs;
}
// Only the two shadow bits pass the mask, so bodies get neither QL_PLAIN nor QL_OCCLUSION: they
// keep the closer sRGB fits, and groundOcclusion returns 1 for them.
std::string SkinnedMeshPass::fragmentSource(bool es, unsigned shadows) {
  return preamble(es) + ShaderLibrary::defines(shadows & (kMeshShadows | kMeshSoftShadows)) +
         ShaderLibrary::lighting() + kSkinnedFs;
}

// Owns the pass's GL objects, with 0 standing for not created.
struct SkinnedMeshPass::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  // The lit bodies without the sun's shadow on them, with it and with its softer edge, and their
  // depth for the shadow map.
  struct Program {
    GLuint program = 0;
    // -1 is GL's location for a uniform that is not there, and setting it is silently ignored.
    GLint viewProj = -1, bones = -1;
    LightingUniforms light;
  };
  // Set before the first build, so a failure is not compiled and logged again every frame.
  bool tried = false;
  Program lit[3], depth;
  // Indexed by id - 1 like the caller's mesh data. An entry whose vao is 0 has not been uploaded
  // yet.
  std::vector<Mesh> meshes;
  GLuint instanceVbo = 0, boneTexture = 0;
  // Rows the bone texture has storage for, not the rows in use. It never shrinks.
  int boneRows = 0;

  // Needs the context current if anything was built. Deleting the name 0 is a no-op, which covers
  // mesh entries that were resized into being but never uploaded; when nothing was built, no GL
  // call is made at all.
  ~Impl() {
    for (Mesh& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (boneTexture) glDeleteTextures(1, &boneTexture);
    for (const Program* p : {&lit[0], &lit[1], &lit[2], &depth})
      if (p->program) glDeleteProgram(p->program);
  }

  static bool link(Program& p, const std::string& vs, const std::string& fs, const char* name) {
    std::string error;
    p.program = linkProgram(vs, fs, name, error);
    if (!p.program) {
      renderLog(error + "; zombies' bodies are not drawn");
      return false;
    }
    p.viewProj = glGetUniformLocation(p.program, "uViewProj");
    p.bones = glGetUniformLocation(p.program, "uBones");
    p.light.lookUp(p.program);
    return true;
  }

  bool ready(bool es) {
    // depth is linked last in the chain below and || stops at the first failure, so a non-zero
    // depth program means all four exist. If lit[1] fails, depth stays 0 and later calls return
    // false. `es` therefore counts on the first call only.
    if (tried) return depth.program != 0;
    tried = true;
    const std::string vs = vertexSource(es);
    if (!link(lit[0], vs, fragmentSource(es, 0), "skinned") ||
        !link(lit[1], vs, fragmentSource(es, kMeshShadows), "skinned") ||
        !link(lit[2], vs, fragmentSource(es, kMeshShadows | kMeshSoftShadows), "skinned") ||
        !link(depth, vs, ShaderLibrary::source(ShaderProgram::Shadow, ShaderStage::Fragment, es),
              "skinned depth"))
      return false;
    glGenBuffers(1, &instanceVbo);
    glGenTextures(1, &boneTexture);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    // The default minifying filter expects mipmaps, without which the texture would be incomplete.
    // Float texels of this size are also not filterable in plain ES 3.0, and blending neighbouring
    // matrix columns would be meaningless.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
  }

  // `id` starts at 1 and must be within `data`; drawBatches checks both. The reference holds only
  // until the next call, since a resize can move the entries.
  const Mesh& mesh(SkinnedMeshId id, const std::vector<SkinnedMeshData>& data) {
    if (meshes.size() < id) meshes.resize(id);
    Mesh& m = meshes[id - 1];
    // Uploaded once: later changes to the same id's data are not picked up.
    if (m.vao) return m;
    const SkinnedMeshData& d = data[id - 1];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(SkinnedVertex)),
                 d.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(SkinnedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(SkinnedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(SkinnedVertex, normal)));
    glEnableVertexAttribArray(2);
    // Reads four floats from bone0 on, so the members after it must follow in the order aSkin
    // expects, without gaps.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(SkinnedVertex, bone0)));
    // The vertex array remembers the index buffer, so this binding has to happen while m.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    // The six instance attributes advance once per body instead of once per vertex. Their pointers
    // are left to drawBatches, because the offset differs from batch to batch.
    for (GLuint a = 3; a <= 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    return m;
  }

  // The bones and instances of a pass.
  void upload(const SkinnedPlan& s) {
    // The bone texture stays bound on its own unit for the draws that follow, and unit 0 is made
    // active again afterwards.
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    uploadBones(s);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto bytes = static_cast<GLsizeiptr>(s.instances.size() * sizeof(SkinnedInstance));
    // Fresh storage first: the depth pass may still be reading the previous contents, and this
    // spares the driver a wait for it.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.instances.data());
  }

  // Expects upload to have run for the same plan and the program to be in use.
  void drawBatches(const SkinnedPlan& s, const std::vector<SkinnedMeshData>& data) {
    for (const SkinnedBatch& b : s.batches) {
      // The greatest valid id equals data.size(): with three meshes, 1 to 3 draw and 4 is skipped.
      if (b.mesh == kInvalidId || b.mesh > data.size()) continue;
      const Mesh& m = mesh(b.mesh, data);
      glBindVertexArray(m.vao);
      // Must come after mesh(), which leaves the vertex buffer bound when it uploads;
      // glVertexAttribPointer captures whatever is bound at the time.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // GL 3.3 and ES 3.0 have no draw call with a first instance, so the attribute pointers are
      // moved to the batch's start instead. Each attribute is 16 bytes on from the last, so
      // SkinnedInstance must begin with six vec4s in the order iBones to iTint.
      const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(SkinnedInstance);
      for (GLuint a = 0; a < 6; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(SkinnedInstance), offset(base + a * 16));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    }
    glBindVertexArray(0);
  }

  void uploadBones(const SkinnedPlan& s) {
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    const GLsizei w = kBonesPerRow * 4;
    if (s.boneRows > boneRows) {
      // At least doubling keeps slow growth from reallocating every frame: from 4 rows, a need for
      // 5 allocates 8, while a need for 20 allocates 20. The old contents are lost, which is fine
      // as the plan's rows are written right after.
      boneRows = std::max(s.boneRows, boneRows * 2);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, boneRows, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL reads whole rows, so boneTexels must be filled out to the full width even where the last
    // row holds few bones.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, s.boneRows, GL_RGBA, GL_FLOAT, s.boneTexels.data());
  }
};

SkinnedMeshPass::SkinnedMeshPass() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SkinnedMeshPass::~SkinnedMeshPass() = default;

void SkinnedMeshPass::drawDepth(bool es, const Mat4& lightViewProj, const SkinnedPlan& s,
                                const std::vector<SkinnedMeshData>& meshes) {
  Impl& g = *impl_;
  if (s.batches.empty() || !g.ready(es)) return;
  // Uploaded anew in each pass, since the light's plan and the camera's can hold different bodies.
  g.upload(s);
  glUseProgram(g.depth.program);
  glUniform1i(g.depth.bones, kBoneTextureUnit);
  glUniformMatrix4fv(g.depth.viewProj, 1, GL_FALSE, lightViewProj.m);
  g.drawBatches(s, meshes);
}

void SkinnedMeshPass::draw(bool es, const SceneLighting& lighting, unsigned shadows, const FramePlan& plan,
                           const SkinnedPlan& s, const std::vector<SkinnedMeshData>& meshes) {
  Impl& g = *impl_;
  if (s.batches.empty() || !g.ready(es)) return;
  g.upload(s);
  // The soft bit is tested first: 48 picks program 2, 16 picks 1 and 0 picks 0.
  const Impl::Program& p = g.lit[(shadows & kMeshSoftShadows) ? 2 : (shadows & kMeshShadows) ? 1 : 0];
  // Has to precede the uniforms below, as glUniform calls write to the program in use.
  glUseProgram(p.program);
  glUniform1i(p.bones, kBoneTextureUnit);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, plan.camera.viewProjection.m);
  p.light.apply(lighting);
  g.drawBatches(s, meshes);
}

}  // namespace ql
