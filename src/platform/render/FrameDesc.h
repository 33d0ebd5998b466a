#pragma once
// Everything one frame draws, as plain data. The game (later a scene adapter that walks objects
// with mesh and material components) fills it; a Renderer draws it. Keep one FrameDesc alive and
// clear() it each frame so the lists keep their capacity.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

using MeshId = std::uint32_t;
using MaterialId = std::uint32_t;
using TextureId = std::uint32_t;
using SkinnedMeshId = std::uint32_t;
inline constexpr std::uint32_t kInvalidId = 0;

struct CameraDesc {
  // Position and rotation: the camera looks along rotation * +z, up is rotation * +y.
  Vec3 position{0, 1.7f, 0};
  Quat rotation;
  float fovYDeg = 60;
  float nearClip = 0.1f;  // metres, > 0
  float farClip = 400;    // metres, > nearClip
  // When set, view and projection are used as given (aspect is then the caller's business).
  bool useMatrices = false;
  Mat4 view, projection;
};

struct DirectionalLight {
  Vec3 direction{-0.4f, -1.0f, -0.3f};  // the way the light travels
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
};

struct PointLight {
  Vec3 position;
  Color color{1, 0.85f, 0.6f, 1};
  float intensity = 1;
  float range = 8;  // metres; no light past it
};

struct FogDesc {
  bool enabled = false;
  Color color{0.5f, 0.55f, 0.6f, 1};
  float start = 20;  // metres from the camera where fog begins
  float end = 120;   // metres where it is complete
};

struct SkyDesc {
  Color top{0.22f, 0.42f, 0.78f, 1};
  Color horizon{0.70f, 0.78f, 0.86f, 1};
};

// The map's baked ground occlusion (see SceneLook): red the open sky just above the floor, green
// the floor's height above floorY in fiftieths of a metre, over size metres from origin (x, z).
struct GroundOcclusion {
  TextureId texture = kInvalidId;  // none: nothing darkens
  Vec2 origin;
  Vec2 size{1, 1};
  float floorY = 0;
};

struct DrawItem {
  MeshId mesh = kInvalidId;
  MaterialId material = kInvalidId;
  Mat4 world;
  Color tint{1, 1, 1, 1};   // multiplies the material colour (hit flashes without a new material)
  bool castsShadow = true;  // false: it only takes shadows (a floor nothing stands under)
};

// A body bent by its bones on the GPU (zombies): its bones are FrameDesc::bones[firstBone ...],
// each carrying the rest-pose mesh into the world; its colours paint the mesh's regions.
struct SkinnedItem {
  SkinnedMeshId mesh = kInvalidId;
  SkinnedMeshId shadowMesh = kInvalidId;  // what it casts its shadow with; none: `mesh`
  std::uint32_t firstBone = 0;
  std::uint32_t boneCount = 0;
  Vec3 boundsMin, boundsMax;  // world box round the posed body, for culling
  Color skin{1, 1, 1, 1}, shirt{1, 1, 1, 1}, trousers{1, 1, 1, 1}, eyes{1, 0.2f, 0.1f, 1};
  float seed = 0;  // 0..1: where the clothes are torn and stained
  float tear = 0;  // 0..1
  Color tint{1, 1, 1, 1};
};

struct Particle {
  Vec3 position;
  float size = 0.2f;  // metres across
  Color color{1, 1, 1, 1};
  bool additive = false;  // flashes and sparks glow; smoke and blood do not
};

struct DebugLine {
  Vec3 from, to;
  Color color{0, 1, 0, 1};
  bool onTop = false;  // drawn without depth test, for paths seen through walls
};

// Pixel rectangle; origin at the top-left of the window, y down.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const ScreenRect&) const = default;
};

enum class OverlayAlign { Left, Centre, Right };

struct OverlayItem {
  enum class Kind { Rect, Bitmap, Text };
  Kind kind = Kind::Rect;
  // Rect, Bitmap: the quad. Text: the box the text is aligned in horizontally (w = 0 aligns on x)
  // and centred in vertically (h = 0 puts the top of the first line at y).
  ScreenRect rect;
  Color color{1, 1, 1, 1};
  TextureId texture = kInvalidId;  // Bitmap only
  Vec2 uv0{0, 0}, uv1{1, 1};       // Bitmap only; v = 0 is the top row
  std::string text;                // Text only, UTF-8, '\n' starts a new line
  float textSize = 24;             // pixels, line height of the font
  OverlayAlign align = OverlayAlign::Left;
  float rotationDeg = 0;  // Rect and Bitmap, clockwise on screen about the rect's centre
  ScreenRect clip;        // w or h <= 0: not clipped

  static OverlayItem filled(ScreenRect r, Color c) {
    OverlayItem o;
    o.rect = r;
    o.color = c;
    return o;
  }
  static OverlayItem image(ScreenRect r, TextureId tex, Color c = {1, 1, 1, 1}) {
    OverlayItem o;
    o.kind = Kind::Bitmap;
    o.rect = r;
    o.texture = tex;
    o.color = c;
    return o;
  }
  static OverlayItem label(ScreenRect box, std::string utf8, float size, Color c,
                           OverlayAlign a = OverlayAlign::Left) {
    OverlayItem o;
    o.kind = Kind::Text;
    o.rect = box;
    o.text = std::move(utf8);
    o.textSize = size;
    o.color = c;
    o.align = a;
    return o;
  }
};

inline constexpr int kMaxPointLights = 8;

struct FrameDesc {
  CameraDesc camera;
  DirectionalLight sun;
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  FogDesc fog;
  SkyDesc sky;
  GroundOcclusion occlusion;
  bool drawSky = true;                  // false clears to the sky horizon colour only
  std::vector<PointLight> pointLights;  // the nearest kMaxPointLights (fewer on low quality) light
  std::vector<DrawItem> items;
  std::vector<SkinnedItem> skinned;
  std::vector<Mat4> bones;  // of the skinned items
  std::vector<Particle> particles;
  std::vector<DebugLine> lines;
  std::vector<OverlayItem> overlay;  // drawn last, in list order

  void clear() {
    pointLights.clear();
    items.clear();
    skinned.clear();
    bones.clear();
    particles.clear();
    lines.clear();
    overlay.clear();
  }
  // Everything back to a fresh frame's values, the lists emptied but keeping their capacity.
  void reset() {
    FrameDesc fresh;
    fresh.pointLights.swap(pointLights);
    fresh.items.swap(items);
    fresh.skinned.swap(skinned);
    fresh.bones.swap(bones);
    fresh.particles.swap(particles);
    fresh.lines.swap(lines);
    fresh.overlay.swap(overlay);
    *this = std::move(fresh);
    clear();
  }
};

}  // namespace ql
