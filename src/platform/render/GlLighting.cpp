/*
 * Gathers a frame's sun, ambient, point lights, fog, ground occlusion and sun shadow into one
 * SceneLighting, then sends it to a shader program. SceneLighting::of() does the arithmetic
 * without touching GL, while LightingUniforms does the GL calls. lookUp() must have run for a
 * program before apply(), and that program must be current when apply() sets its uniforms. apply()
 * also reads the exposure, the two textures and the occlusion sampler, which of() does not set.
 */
#include "platform/render/GlLighting.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameDesc.h"
#include "platform/render/FramePlan.h"

namespace ql {

namespace {

// Approximates display to linear light: 0.5 becomes about 0.22. Negative input is clamped because
// pow would return NaN for it.
float linear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }
// k scales after the curve, so doubling an intensity doubles the light. Alpha is dropped.
Vec3 linear(const Color& c, float k = 1) { return {linear(c.r) * k, linear(c.g) * k, linear(c.b) * k}; }

// Looks down -z and maps depth to -1..1: with zNear 1 and zFar 161, z = -1 gives -1 and z = -161
// gives 1.
Mat4 ortho(float halfW, float halfH, float zNear, float zFar) {
  Mat4 o;
  o.m[0] = 1 / halfW;
  o.m[5] = 1 / halfH;
  o.m[10] = -2 / (zFar - zNear);
  o.m[14] = -(zFar + zNear) / (zFar - zNear);
  return o;
}

// How far behind the covered area casters may stand (a tall building a street away).
constexpr float kCasterReach = 120;

}  // namespace

Mat4 sunViewProjection(Vec3 sunDirection, Vec3 cameraPosition, Vec3 cameraForward, float range, int size) {
  Vec3 d = sunDirection.normalized();
  // With the sun almost vertical, the cross product with +y would shrink towards zero, so +z
  // serves as up instead.
  Vec3 up = std::abs(d.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 s = cross(d, up).normalized();
  Vec3 u = cross(s, d);
  // The middle of the covered square sits a little ahead of the camera, where most of the view is.
  Vec3 flat{cameraForward.x, 0, cameraForward.z};
  // A camera looking straight up or down has no flat direction; the square is then centred on the
  // camera. Otherwise a range of 40 moves it 14 m ahead.
  Vec3 centre = cameraPosition + (flat.sqrLength() > 1e-6f ? flat.normalized() * (range * 0.35f) : Vec3{});
  const float texel = 2 * range / static_cast<float>(std::max(size, 1));
  float cs = dot(centre, s), cu = dot(centre, u);
  // Snaps the centre to whole shadow texels across the light, so shadow edges do not shimmer as
  // the camera moves. With a texel of 0.04 and cs = 1.03, 25.75 rounds to 26 and the centre shifts
  // by 0.01.
  centre = centre + s * (std::round(cs / texel) * texel - cs) + u * (std::round(cu / texel) * texel - cu);
  Mat4 view = Mat4::lookAt(centre - d * kCasterReach, centre, up);
  return ortho(range, range, 1, kCasterReach + range) * view;
}

SceneLighting SceneLighting::of(const FrameDesc& frame, const FramePlan& plan, const QualitySettings& q) {
  SceneLighting l;
  Vec3 d = frame.sun.direction.normalized();
  // A direction that does not normalise to about unit length is replaced by straight down.
  l.sunDirection = d.sqrLength() < 0.5f ? Vec3{0, -1, 0} : d;
  l.sunColor = linear(frame.sun.color, std::max(frame.sun.intensity, 0.0f));
  l.ambient = linear(frame.ambient);
  l.lightCount = std::min(static_cast<int>(plan.lights.size()), kMaxPointLights);
  for (int i = 0; i < l.lightCount; ++i) {
    const PointLight& pl = plan.lights[static_cast<std::size_t>(i)];
    float* pr = l.lightPosRange + i * 4;
    pr[0] = pl.position.x;
    pr[1] = pl.position.y;
    pr[2] = pl.position.z;
    pr[3] = std::max(pl.range, 1e-3f);
    Vec3 c = linear(pl.color, std::max(pl.intensity, 0.0f));
    l.lightColor[i * 3] = c.x;
    l.lightColor[i * 3 + 1] = c.y;
    l.lightColor[i * 3 + 2] = c.z;
  }
  const GroundOcclusion& occ = frame.occlusion;
  l.occlusion = occ.texture != kInvalidId && occ.size.x > 0 && occ.size.y > 0;
  if (l.occlusion) {
    l.occlusionRect[0] = occ.origin.x;
    l.occlusionRect[1] = occ.origin.y;
    // Stored as reciprocals, so an offset from the origin multiplies into 0..1: 25 m across a 50 m
    // map gives 0.5. The size test above rules out dividing by zero.
    l.occlusionRect[2] = 1 / occ.size.x;
    l.occlusionRect[3] = 1 / occ.size.y;
    l.occlusionFloorY = occ.floorY;
  }
  l.cameraPosition = plan.camera.position;
  l.fog = frame.fog.enabled;
  l.fogPerPixel = q.perPixelFog;
  l.fogStart = frame.fog.start;
  // Kept above the start so that the fog's span is never zero.
  l.fogEnd = std::max(frame.fog.end, frame.fog.start + 1e-3f);
  l.fogColor = {frame.fog.color.r, frame.fog.color.g, frame.fog.color.b};
  // The sun only shadows when it shines: a moon too faint to see shadows by casts none.
  l.shadows =
      q.shadowMapSize > 0 && q.shadowRange > 0 && frame.sun.intensity > 0.05f && l.sunDirection.y < -0.05f;
  if (l.shadows) {
    l.shadowViewProj = sunViewProjection(l.sunDirection, plan.camera.position, plan.camera.forward,
                                         q.shadowRange, q.shadowMapSize);
    // Moves clip space from -1..1 to the 0..1 of texture lookups, as x * 0.5 + 0.5. It stands on
    // the left so that it applies last.
    Mat4 bias;
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    l.shadowMatrix = bias * l.shadowViewProj;
    l.shadowTexel = 1.0f / static_cast<float>(q.shadowMapSize);
    // Must stay the same formula as texel in sunViewProjection: range 40 on a 2048 map is about
    // 0.039 m.
    l.shadowTexelMetres = 2 * q.shadowRange / static_cast<float>(q.shadowMapSize);
  }
  return l;
}

// Locations belong to one linked program, so look them up again after a relink. A name the program
// does not use gives -1, which the glUniform calls ignore.
void LightingUniforms::lookUp(GLuint program) {
  auto u = [&](const char* n) { return glGetUniformLocation(program, n); };
  sunDir = u("uSunDir");
  sunColor = u("uSunColor");
  ambient = u("uAmbient");
  lightCount = u("uLightCount");
  lightPosRange = u("uLightPosRange");
  lightColor = u("uLightColor");
  cameraPos = u("uCameraPos");
  fogOn = u("uFogOn");
  fogPerPixel = u("uFogPerPixel");
  fogRange = u("uFogRange");
  fogColor = u("uFogColor");
  exposure = u("uExposure");
  shadowMap = u("uShadowMap");
  shadowMatrix = u("uShadowMatrix");
  shadowTexel = u("uShadowTexel");
  occlusionMap = u("uOcclusionMap");
  occlusionRect = u("uOcclusionRect");
  occlusionFloor = u("uOcclusionFloor");
}

void LightingUniforms::apply(const SceneLighting& l) const {
  auto v3 = [](GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); };
  v3(sunDir, l.sunDirection);
  v3(sunColor, l.sunColor);
  v3(ambient, l.ambient);
  glUniform1i(lightCount, l.lightCount);
  // Uploads every slot whatever lightCount says, so the arrays must hold kMaxPointLights entries
  // of 4 and 3 floats.
  glUniform4fv(lightPosRange, kMaxPointLights, l.lightPosRange);
  glUniform3fv(lightColor, kMaxPointLights, l.lightColor);
  v3(cameraPos, l.cameraPosition);
  glUniform1i(fogOn, l.fog ? 1 : 0);
  glUniform1i(fogPerPixel, l.fogPerPixel ? 1 : 0);
  glUniform2f(fogRange, l.fogStart, l.fogEnd);
  v3(fogColor, l.fogColor);
  glUniform1f(exposure, l.exposure);
  // A sampler uniform takes the texture unit's number, not the texture; the textures are bound to
  // those units below.
  glUniform1i(shadowMap, kShadowTextureUnit);
  glUniformMatrix4fv(shadowMatrix, 1, GL_FALSE, l.shadowMatrix.m);
  glUniform2f(shadowTexel, l.shadowTexel, l.shadowTexelMetres);
  glUniform1i(occlusionMap, kOcclusionTextureUnit);
  glUniform4fv(occlusionRect, 1, l.occlusionRect);
  glUniform1f(occlusionFloor, l.occlusionFloorY);
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, l.shadowTexture);
  glActiveTexture(GL_TEXTURE0 + kOcclusionTextureUnit);
  glBindTexture(GL_TEXTURE_2D, l.occlusionTexture);
  // A sampler object overrides the texture's own filter and wrap settings and stays bound to the
  // unit after this call.
  glBindSampler(kOcclusionTextureUnit, l.occlusionSampler);
  // Back to unit 0, so that a later glBindTexture does not replace the occlusion map.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace ql
