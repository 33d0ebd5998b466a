/*
 * Assembles complete GLSL source for the renderer's programs out of text pieces held as constants.
 * For a mesh, meshFeatures boils a material down to a set of bits, defines turns the bits into
 * #define lines, and source puts those ahead of the shared text and the stage's own main. The
 * vertex side packs an instance's lamps into one int, which the lighting text unpacks per pixel,
 * so the two must agree on the layout. Attribute locations and uniform names in the strings are a
 * contract with the C++ that feeds them. Nothing here changes at run time or touches GL, so calls
 * may come in any order.
 */
#include "platform/render/ShaderLibrary.h"

#include <utility>

namespace ql {

namespace {

// The scene's light, shared by every lit pass: colours arrive in linear space, the result leaves
// through the tone curve, and fog is laid over in display space so it meets the sky's horizon.
// The lamps a surface adds up are its own short list (see kLightListVs), not all of the frame's.
const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uLightPosRange[8];
uniform vec3 uLightColor[8];
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform int uFogPerPixel;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
uniform float uExposure;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel;  // one texel of the map, and its size in metres
uniform sampler2D uOcclusionMap;
uniform vec4 uOcclusionRect;   // the map's corner (x, z), one over the metres it covers
uniform float uOcclusionFloor;  // the height its floors count from

// The sRGB curve both ways: a square and a square root at low, close fits elsewhere (the exact
// powers cost a software rasteriser dearly).
#ifdef QL_PLAIN
vec3 toLinear(vec3 c) { return c * c; }
#else
vec3 toLinear(vec3 c) {
  c = max(c, vec3(0.0));
  return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}
#endif

float sunShadow(vec3 worldPos, vec3 n) {
#ifndef QL_SHADOWS
  return 1.0;
#else
  // Pushed out along the normal by about a texel, so a lit face does not shadow itself.
  vec4 p = uShadowMatrix * vec4(worldPos + n * (uShadowTexel.y * 1.5), 1.0);
  vec3 c = p.xyz / p.w;
  vec2 edge = abs(c.xy - 0.5);
  if (max(edge.x, edge.y) >= 0.5 || c.z >= 1.0) return 1.0;
#ifdef QL_SOFT_SHADOWS
  // Four filtered taps half a texel apart: a soft edge about two texels wide.
  float t = uShadowTexel.x;
  float s = texture(uShadowMap, vec3(c.xy + vec2(-t, -t) * 0.75, c.z));
  s += texture(uShadowMap, vec3(c.xy + vec2(t, -t) * 0.75, c.z));
  s += texture(uShadowMap, vec3(c.xy + vec2(-t, t) * 0.75, c.z));
  s += texture(uShadowMap, vec3(c.xy + vec2(t, t) * 0.75, c.z));
  s *= 0.25;
#else
  // One filtered tap: the edge blends over a texel.
  float s = texture(uShadowMap, c);
#endif
  // Fade out towards the map's border instead of ending in a line.
  float fade = smoothstep(0.42, 0.5, max(edge.x, edge.y));
  return mix(s, 1.0, fade);
#endif
}

// How much of the sky the map's own walls and props leave a point (1: all of it), from the
// occlusion baked over its floors: full on the floor, fading out over the first metre up a wall
// or a crate's side, and nothing on tops raised above the floor, which see the sky themselves.
float groundOcclusion(vec3 worldPos, vec3 n) {
#ifndef QL_OCCLUSION
  return 1.0;
#else
  vec4 g = textureLod(uOcclusionMap, (worldPos.xz - uOcclusionRect.xy) * uOcclusionRect.zw, 0.0);
  float h = max(worldPos.y - uOcclusionFloor - g.g * 5.1, 0.0);
  float w = 1.0 - smoothstep(0.0, 1.1, h);
  w *= 1.0 - max(n.y, 0.0) * smoothstep(0.03, 0.2, h);
  return mix(1.0, g.r * g.r, w);
#endif
}

// Albedo (linear) under the sun, the sky's ambient and the lamps of `lights` (a list from
// lightList); `rough` 0..1 sets the highlight's size and strength.
vec3 litColor(vec3 albedo, vec3 worldPos, vec3 n, float rough, int lights) {
#ifdef QL_PLAIN
  rough = 1.0;
#endif
  vec3 v = normalize(uCameraPos - worldPos);
  float shininess = mix(96.0, 6.0, rough);
  float shineK = (1.0 - rough) * 0.6;
  // Ambient brighter from above than below gives shapes some relief in the shade; corners and
  // the floor round things see less of the sky, and take a little less of the direct light.
  float open = groundOcclusion(worldPos, n);
  float direct = mix(1.0, open, 0.5);
  vec3 diffuse = uAmbient * ((0.75 + 0.25 * n.y) * open);
  vec3 highlight = vec3(0.0);
  vec3 l = -uSunDir;
  float ndl = max(dot(n, l), 0.0);
  if (ndl > 0.0) {
    vec3 sun = uSunColor * (sunShadow(worldPos, n) * direct);
    diffuse += sun * ndl;
    highlight += sun * (shineK * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * ndl);
  }
  int count = lights & 15;
  for (int k = 0; k < 8; ++k) {
    if (k >= count) break;
    int i = (lights >> (4 + 3 * k)) & 7;
    vec3 toLight = uLightPosRange[i].xyz - worldPos;
    float dist = length(toLight);
    float r = uLightPosRange[i].w;
    // Inverse-square, brought smoothly to nothing at the light's range.
    float q = dist / r;
    float window = clamp(1.0 - q * q * q * q, 0.0, 1.0);
    float fall = window * window / (1.0 + 8.0 * q * q);
    vec3 ld = toLight / max(dist, 1e-4);
    float nl = max(dot(n, ld), 0.0);
    vec3 c = uLightColor[i] * (fall * direct);
    diffuse += c * nl;
#ifndef QL_PLAIN
    highlight += c * (shineK * pow(max(dot(n, normalize(ld + v)), 0.0), shininess) * nl);
#endif
  }
  return albedo * diffuse + highlight;
}

float fogAmount(vec3 worldPos, float perVertex) {
  if (uFogOn == 0) return 0.0;
  if (uFogPerPixel == 0) return perVertex;
  float d = length(worldPos - uCameraPos);
  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
}

// Linear light to the display: an exposure and a soft shoulder, then the sRGB curve.
vec3 toDisplay(vec3 linear) {
  vec3 mapped = vec3(1.0) - exp(-linear * uExposure);
#ifdef QL_PLAIN
  return sqrt(mapped);
#else
  vec3 s1 = sqrt(mapped);
  vec3 s2 = sqrt(s1);
  return 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * sqrt(s2);
#endif
}
)";

// For a lit pass's vertex shader: the lamps of the frame (uLightCount of them) an instance's
// `mask` names (bit i: lamp i reaches it), as the list litColor walks: the count in bits 0..3,
// then each lamp's index in 3 bits.
const char* kLightListVs = R"(
uniform int uLightCount;
int lightList(float mask) {
  int m = int(mask + 0.5);
  int list = 0;
  int count = 0;
  for (int i = 0; i < 8; ++i) {
    if (i < uLightCount && ((m >> i) & 1) != 0) {
      list |= i << (4 + 3 * count);
      ++count;
    }
  }
  return list | count;
}
)";

// Instanced: locations 3 to 6 are the model matrix's columns, 7 the tint and 8 the lamp mask as a
// float. lightList must stand before this text. The normal's trick in numbers: with a scale of 2
// along x, s2.x is 4, so a normal x of 1 becomes 1/4 and the matrix doubles it to 1/2, which is
// the inverse scale. The result is not unit length, so the fragment shader normalises it. The
// lower bound on s2 avoids a division by zero for a flattened instance. vLights is flat because
// interpolating packed bits would scramble them.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in float iLights;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out float vFog;
flat out int vLights;
void main() {
  vLights = lightList(iLights);
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of rotation * scale without a matrix inverse: divide by the squared scale.
  vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                 dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
  vWorldPos = world.xyz;
  vUv = aUv;
  vTint = iTint;
  float d = length(world.xyz - uCameraPos);
  vFog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Each material kind gets a program of its own (see meshFeatures): a branch a shader takes for
// some materials only would cost every pixel on a software rasteriser, which runs both sides.
const char* kMeshFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vFog;
flat in int vLights;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform vec2 uUvScale;
out vec4 fragColor;

#if defined(QL_BOX) || defined(QL_TRIPLANAR)
// One planar projection along world axis `axis`: colour (alpha: roughness) and the normal with
// the map's bumps turned into that plane's frame.
vec4 sampleAxis(int axis, vec3 n, out vec3 bumped) {
  vec2 uv;
  vec3 t;
  vec3 b;
  if (axis == 0) {
    float s = n.x < 0.0 ? -1.0 : 1.0;
    uv = vec2(-vWorldPos.z * s, vWorldPos.y);
    t = vec3(0.0, 0.0, -s);
    b = vec3(0.0, 1.0, 0.0);
  } else if (axis == 1) {
    float s = n.y < 0.0 ? -1.0 : 1.0;
    uv = vec2(vWorldPos.x, -vWorldPos.z * s);
    t = vec3(1.0, 0.0, 0.0);
    b = vec3(0.0, 0.0, -s);
  } else {
    float s = n.z < 0.0 ? -1.0 : 1.0;
    uv = vec2(vWorldPos.x * s, vWorldPos.y);
    t = vec3(s, 0.0, 0.0);
    b = vec3(0.0, 1.0, 0.0);
  }
  uv *= uUvScale;
#ifdef QL_BUMPS
  vec3 m = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
  bumped = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
#else
  bumped = n;
#endif
  return texture(uTexture, uv);
}
#endif

void main() {
  vec4 base = uColor * vTint;
  vec3 n = normalize(vNormal);
  float rough = 1.0;  // flat colours are matt; a texture's alpha says how shiny it is
  vec3 albedo = base.rgb;
#if defined(QL_UV)
  vec4 tex = texture(uTexture, vUv * uUvScale);
#elif defined(QL_BOX)
  vec3 an = abs(n);
  int axis = an.x >= an.y && an.x >= an.z ? 0 : (an.y >= an.z ? 1 : 2);
  vec4 tex = sampleAxis(axis, n, n);
#elif defined(QL_TRIPLANAR)
  vec3 w = pow(abs(n), vec3(4.0));
  w /= w.x + w.y + w.z;
  vec3 nx, ny, nz;
  vec4 tex = sampleAxis(0, n, nx) * w.x + sampleAxis(1, n, ny) * w.y + sampleAxis(2, n, nz) * w.z;
  n = normalize(nx * w.x + ny * w.y + nz * w.z);
#else
  vec4 tex = vec4(1.0);
#endif
  albedo *= tex.rgb;
#if defined(QL_UV) || defined(QL_BOX) || defined(QL_TRIPLANAR)
  rough = tex.a;
#endif
  // Unlit colours and the glow on top are display colours, as they were picked.
#ifdef QL_UNLIT
  vec3 rgb = albedo;
#else
  vec3 rgb = toDisplay(litColor(toLinear(albedo), vWorldPos, n, rough, vLights));
#endif
  rgb = mix(rgb + uEmissive, uFogColor, fogAmount(vWorldPos, vFog));
  fragColor = vec4(rgb, base.a);
}
)";

// Depth only, from the sun, for the shadow map.
const char* kShadowVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The colour is a constant; the depth written by the rasteriser is the result that counts. It
// declares no inputs, so it links with a vertex shader that has outputs of its own, as the skinned
// bodies' depth program does.
const char* kShadowFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes, just a draw of three vertices. IDs 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3), a triangle whose overhang is clipped, so the screen has no diagonal seam. With z
// equal to w the depth is 1.0, the far plane, so a depth test of strictly less would reject it
// against a buffer cleared to 1.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is rebuilt from the camera's axes: at vNdc (1, 0) it is uForward plus uRight times
// uTanHalf.x. h is clamped before pow, which is undefined for a negative base. Below the horizon
// the darkening is complete at h = -1/3, where 75% of the horizon colour is left. The sun is a
// tight lobe plus a wide one, together adding 0.92 of its colour at the centre. The colours are
// written as they are, without toDisplay, so uTop and uHorizon are display colours.
const char* kSkyFs = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
  float h = dir.y;
  vec3 sky = mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55));
  // Below the horizon: the horizon colour, a little darker towards the ground.
  sky = h < 0.0 ? uHorizon * (1.0 - 0.25 * clamp(-h * 3.0, 0.0, 1.0)) : sky;
  float sun = max(dot(dir, -uSunDir), 0.0);
  sky += uSunColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(sky, 1.0);
}
)";

// A quad without a corner buffer: IDs 0 to 3 give (-1, -1), (1, -1), (-1, 1) and (1, 1), the order
// of a triangle strip. Both attributes are therefore per instance. The corner is halved before
// scaling, so iPositionSize.w is the full edge length when uRight and uUp are unit vectors.
const char* kParticleVs = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = c;
  vColor = iColor;
  vec3 p = iPositionSize.xyz + (uRight * c.x + uUp * c.y) * (0.5 * iPositionSize.w);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a soft disc out of the quad: full alpha up to a radius of 0.35, nothing from 1.0, so the
// corners at about 1.41 are discarded. The additive branch has already multiplied the colour by a
// and writes alpha 1, so a source factor of either one or source alpha adds the same light.
const char* kParticleFs = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.003) discard;
  // Additive light is premultiplied; smoke and blood blend by alpha.
  fragColor = uAdditive != 0 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

// Positions are already in world space, so there is no model matrix. Colours pass through without
// light, fog or tone curve.
const char* kLineVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// vColor is interpolated, so a line whose ends differ in colour shows a gradient.
const char* kLineFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Positions are in the units of uScreen, with the origin at the top left and y growing downwards;
// the y term is flipped for that. With uScreen at (800, 600), the point (0, 0) lands on (-1, 1),
// (400, 300) on (0, 0) and (800, 600) on (1, -1). Neither component of uScreen may be zero.
const char* kOverlayVs = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

const char* kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

// The text declares uCameraPos, uFogRange and the other light uniforms itself, so a pass's
// fragment shader uses them without declaring them again. Where its vertex shader declares the
// same name, the types must match or the program does not link. Its #ifdefs read the QL_ names, so
// the defines have to come first.
const char* ShaderLibrary::lighting() { return kLighting; }
// Pairs with the loop in litColor. Eight indices of 3 bits after a 4-bit count take 28 bits, so a
// ninth lamp would not fit the scheme.
const char* ShaderLibrary::lightList() { return kLightListVs; }

// Bits 2, 8 and 16 (26 in all) give the lines for QL_BOX, QL_BUMPS and QL_SHADOWS. No bits give an
// empty string, and a bit without an entry in the table is ignored.
std::string ShaderLibrary::defines(unsigned features) {
  // The names must match the #ifdefs in the GLSL letter by letter: a mismatch still compiles and
  // just leaves that branch out. A new feature bit needs its entry here.
  static const std::pair<unsigned, const char*> kNames[] = {
      {kMeshUv, "QL_UV"},       {kMeshBox, "QL_BOX"},         {kMeshTriplanar, "QL_TRIPLANAR"},
      {kMeshBumps, "QL_BUMPS"}, {kMeshShadows, "QL_SHADOWS"}, {kMeshSoftShadows, "QL_SOFT_SHADOWS"},
      {kMeshPlain, "QL_PLAIN"}, {kMeshUnlit, "QL_UNLIT"},     {kMeshOcclusion, "QL_OCCLUSION"}};
  std::string s;
  // The line break matters, since without it the next text would become part of the macro's value.
  for (const auto& [bit, name] : kNames)
    if (features & bit) s += std::string("#define ") + name + " 1\n";
  return s;
}

// A triplanar, textured, bumpy material with both shadow bits gives 4 + 8 + 16 + 32 = 60; the same
// material drawn plain gives 2 + 64 = 66. kMeshOcclusion is never part of the result, as none of
// the arguments tells of it, so a caller that wants it adds the bit.
unsigned ShaderLibrary::meshFeatures(TextureMapping mapping, bool textured, bool bumps, bool unlit,
                                     bool plain, unsigned shadows) {
  // One mapping bit at most is set below, matching the #if / #elif chain in kMeshFs. Without a
  // texture none is set, and the shader falls back to a white texel and full roughness.
  unsigned f = 0;
  if (textured) {
    // The plain surfaces blend no projections: a round thing takes the axis it faces most.
    if (mapping == TextureMapping::Triplanar && !plain)
      f |= kMeshTriplanar;
    else if (mapping == TextureMapping::Uv)
      f |= kMeshUv;
    else
      f |= kMeshBox;
  }
  // Leaves before bumps, plain and shadows are looked at: QL_UNLIT skips litColor and toDisplay,
  // so those bits would only multiply programs that draw the same picture.
  if (unlit) return f | kMeshUnlit;
  // Bumps need a known tangent frame, which the world projections have.
  if (bumps && !plain && (f & (kMeshBox | kMeshTriplanar))) f |= kMeshBumps;
  // Shadows are left out here, which makes sunShadow return 1. QL_PLAIN also forces the roughness
  // to 1, and that brings the highlight's strength to 0.
  if (plain) return f | kMeshPlain;
  // The mask keeps a stray bit in `shadows` from switching on a second mapping. The soft bit does
  // nothing alone, because its #ifdef sits inside the one for QL_SHADOWS.
  return f | (shadows & (kMeshShadows | kMeshSoftShadows));
}

// The order of the pieces is fixed by GLSL: #version before everything else, then precision, then
// the defines that later #ifdefs test, then the shared functions, then the main that calls them.
// Programs other than Mesh ignore `features`.
std::string ShaderLibrary::source(ShaderProgram program, ShaderStage stage, bool es, unsigned features) {
  // ES fragment shaders have no default float precision, and sampler2DShadow has none in either
  // stage, so leaving these lines out stops the compile. The highp int is needed by the lamp list:
  // its 28 bits would not fit the 16 that mediump guarantees.
  std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision mediump sampler2D; precision highp sampler2DShadow;\n"
                     : "#version 330 core\n";
  bool vs = stage == ShaderStage::Vertex;
  // Without a default, a compiler that checks switches can point out a program added to the enum
  // but not here.
  switch (program) {
    case ShaderProgram::Mesh:
      s += defines(features);
      // The two ends of vLights. Mask 5 names lamps 0 and 2; with at least three lamps in the
      // frame, lightList packs 0 << 4, 2 << 7 and the count 2 into 258. litColor then reads 258 &
      // 15 = 2 lamps, (258 >> 4) & 7 = 0 and (258 >> 7) & 7 = 2.
      s += vs ? kLightListVs : kLighting;
      s += vs ? kMeshVs : kMeshFs;
      break;
    case ShaderProgram::Shadow:
      // kShadowVs reads locations 0 and 3 to 6 just as kMeshVs does, so vertex arrays set up for
      // the lit meshes can feed it unchanged.
      s += vs ? kShadowVs : kShadowFs;
      break;
    case ShaderProgram::Sky:
      s += vs ? kSkyVs : kSkyFs;
      break;
    case ShaderProgram::Particle:
      s += vs ? kParticleVs : kParticleFs;
      break;
    case ShaderProgram::Line:
      s += vs ? kLineVs : kLineFs;
      break;
    case ShaderProgram::Overlay:
      s += vs ? kOverlayVs : kOverlayFs;
      break;
  }
  return s;
}

// Returns string literals, so the caller owns nothing and may keep the pointer.
const char* ShaderLibrary::name(ShaderProgram program) {
  switch (program) {
    case ShaderProgram::Mesh:
      return "mesh";
    case ShaderProgram::Shadow:
      return "shadow";
    case ShaderProgram::Sky:
      return "sky";
    case ShaderProgram::Particle:
      return "particle";
    case ShaderProgram::Line:
      return "line";
    case ShaderProgram::Overlay:
      return "overlay";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

}  // namespace ql
