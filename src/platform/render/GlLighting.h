#pragma once
// The light of a frame as every lit GL pass sees it: the sun with its shadow map, the ambient,
// the lamps, fog and exposure, all in linear space, worked out once per frame by the renderer.
// A pass whose fragment shader includes ShaderLibrary::lighting() looks its uniforms up once
// (lookUp) and sets them before it draws (apply); the shadow map is bound on kShadowTextureUnit.
// The sun's shadow is looked up only by programs built with QL_SHADOWS (ShaderLibrary::defines).
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/GlApi.h"
#include "platform/render/RenderQuality.h"

namespace ql {

struct FrameDesc;
struct FramePlan;

inline constexpr int kShadowTextureUnit = 2;
inline constexpr int kNormalTextureUnit = 1;
inline constexpr int kBoneTextureUnit = 3;       // the skinned bodies' bones, for both of their passes
inline constexpr int kOcclusionTextureUnit = 4;  // the map's baked ground occlusion

struct SceneLighting {
  Vec3 sunDirection{0, -1, 0};  // unit, the way the light travels
  Vec3 sunColor;                // linear, times intensity
  Vec3 ambient;                 // linear
  int lightCount = 0;
  float lightPosRange[4 * 8] = {};
  float lightColor[3 * 8] = {};  // linear, times intensity
  Vec3 cameraPosition;
  bool fog = false, fogPerPixel = true;
  float fogStart = 0, fogEnd = 1;
  Vec3 fogColor;  // display space: fog meets the sky's horizon colour
  float exposure = 1.4f;
  bool shadows = false;
  Mat4 shadowMatrix;      // world to the shadow map's [0, 1] texture space and depth
  Mat4 shadowViewProj;    // world to the sun's clip space (the shadow pass)
  float shadowTexel = 0;  // one texel in texture units
  float shadowTexelMetres = 0;
  std::uint32_t shadowTexture = 0;  // GL depth texture, compare mode on
  // The ground occlusion (FrameDesc::occlusion): its GL texture and sampler (set by the
  // renderer; a white one when the map has none), where it lies: origin x, z and one over the
  // metres it covers along x and z, the floor height its green counts from, and whether it is on.
  std::uint32_t occlusionTexture = 0, occlusionSampler = 0;
  float occlusionRect[4] = {0, 0, 1, 1};
  float occlusionFloorY = 0;
  bool occlusion = false;

  // The light of `frame` as seen from the plan's camera; shadows when the quality has a map.
  static SceneLighting of(const FrameDesc& frame, const FramePlan& plan, const QualitySettings& q);
};

// Where a program keeps the lighting uniforms.
struct LightingUniforms {
  GLint sunDir = -1, sunColor = -1, ambient = -1, lightCount = -1, lightPosRange = -1, lightColor = -1,
        cameraPos = -1, fogOn = -1, fogPerPixel = -1, fogRange = -1, fogColor = -1, exposure = -1,
        shadowMap = -1, shadowMatrix = -1, shadowTexel = -1, occlusionMap = -1, occlusionRect = -1,
        occlusionFloor = -1;

  void lookUp(GLuint program);
  // Sets them on the program in use and binds the shadow map on kShadowTextureUnit, the ground
  // occlusion on kOcclusionTextureUnit.
  void apply(const SceneLighting& l) const;
};

// The sun's view for a shadow map of `size` texels covering `range` metres around a point ahead
// of the camera, moved only in whole texels so still shadows do not shimmer as the camera turns.
Mat4 sunViewProjection(Vec3 sunDirection, Vec3 cameraPosition, Vec3 cameraForward, float range, int size);

}  // namespace ql
