/*
 * Renders a picture of each arsenal entry off screen and saves it in two sizes with a transparent
 * background. For each entry, showGun leaves one weapon slot active and paints it, framing
 * measures it, and draw renders it once on black and once on white. unmatte derives colour and
 * alpha from that pair, and shrink and save produce the files. One engine, player and renderer
 * serve all entries, so showGun must set up the slot and paint before framing and draw are called.
 */
#include "app/ArsenalPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "game/arsenal/GunSpecs.h"
#include "game/arsenal/GunTable.h"
#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GunModels.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {

namespace {

// Drawn at twice the big picture's size and averaged down, which smooths the edges.
constexpr int kWidth = 1024, kHeight = 512;
constexpr float kFovDeg = 8;  // from far off, so the side view is nearly flat

// Where a gun is and which way its own axes lie.
struct Framing {
  // The centre and axes are in world space; length runs along the slot's z axis and height along
  // its y axis.
  Vec3 centre, right, up, forward;
  float length = 0.1f, height = 0.05f;
};

// The bounds come from rebuilding the model's meshes and matching them by name to the slot's
// children. Children without a renderer or a mesh of the same name do not count.
Framing framing(const Transform& slot, std::string_view model) {
  std::map<std::string, MeshData> meshes;
  for (GunModelPart& p : GunModels::build(model, false)) meshes[p.name] = std::move(p.mesh);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const Transform* c : slot.children()) {
    const MeshRenderer* r = c->gameObject().getComponent<MeshRenderer>();
    auto it = meshes.find(c->gameObject().name);
    if (!r || it == meshes.end()) continue;
    const Mat4 m = r->worldMatrix();
    for (const MeshVertex& v : it->second.vertices) {
      // Vertices go to world space and back into the slot's own space, so the box lies along the
      // gun's axes however the player and camera rig are turned.
      const Vec3 p = slot.inverseTransformPoint(m.transformPoint(v.position));
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], p[i]);
        hi[i] = std::max(hi[i], p[i]);
      }
    }
  }
  Framing f;
  // The bounds are still inverted only when no vertex was found. The box then shrinks to the
  // slot's origin, and the 0.01 floors below keep the camera distance above zero.
  if (hi.x < lo.x) lo = hi = {};
  f.centre = slot.transformPoint((lo + hi) * 0.5f);
  f.right = slot.transformDirection(Vec3::right());
  f.up = slot.transformDirection(Vec3::up());
  f.forward = slot.transformDirection(Vec3::forward());
  f.length = std::max(hi.z - lo.z, 0.01f);
  f.height = std::max(hi.y - lo.y, 0.01f);
  return f;
}

// The gun from its right side, the muzzle to the right, on a flat `clear` background.
Bitmap draw(GlRenderer& gl, SceneRenderer& scene, Engine& e, const Framing& f, Color clear) {
  // build fills the frame from the scene, so it has to run before the camera, light and background
  // settings below, which replace what it put there.
  FrameDesc& fd = scene.frame();
  scene.build(e, fd);
  const float aspect = static_cast<float>(kWidth) / kHeight;
  // half is half the visible height, with a margin of 30% on the height and 10% on the length. At
  // aspect 2, a gun 0.8 long and 0.2 high needs max(0.13, 0.22) = 0.22, which puts the camera
  // about 3.15 away.
  const float half = std::max(f.height * 0.5f * 1.3f, f.length * 0.5f * 1.1f / aspect);
  const float dist = half / std::tan(kFovDeg * 0.5f * kDeg2Rad);
  fd.camera = CameraDesc{};
  fd.camera.fovYDeg = kFovDeg;
  fd.camera.position = f.centre + f.right * dist;
  fd.camera.rotation = Quat::lookRotation(f.right * -1.0f, f.up);
  // The clip planes lie one unit before and behind the gun's centre, so the depth range stays
  // narrow although the camera is far off.
  fd.camera.nearClip = std::max(0.05f, dist - 1);
  fd.camera.farClip = dist + 1;
  fd.drawSky = false;
  // With the sky not drawn, the background colour is passed in as the horizon colour; unmatte
  // needs it to be the only difference between the two renders.
  fd.sky.horizon = clear;
  fd.fog.enabled = false;
  fd.pointLights.clear();
  fd.particles.clear();
  fd.overlay.clear();
  // A studio key light from high up and in front, so the top edges and chamfers catch it and
  // the sides fall off, over a low fill; a rim lamp behind the gun lifts its back edges.
  fd.sun.direction = (f.up * -1.0f - f.right * 0.45f - f.forward * 0.45f).normalized();
  fd.sun.color = {1, 0.97f, 0.92f, 1};
  fd.sun.intensity = 1.6f;
  fd.ambient = {0.36f, 0.38f, 0.43f, 1};
  fd.pointLights.push_back({f.centre - f.right * 0.4f + f.up * 0.25f, {0.75f, 0.82f, 1, 1}, 2.0f, 2.0f});
  gl.render(fd);
  Bitmap out;
  gl.readPixels(out);
  return out;
}

// The picture's colour and alpha from the same frame on black and on white.
Bitmap unmatte(const Bitmap& onBlack, const Bitmap& onWhite) {
  Bitmap out(onBlack.width(), onBlack.height());
  // The corner pixel is taken as bare background, which relies on the margins in draw keeping the
  // gun away from it. A span of at least 1 avoids dividing by zero.
  const Bitmap::Rgba b0 = onBlack.at(0, 0), w0 = onWhite.at(0, 0);
  const float span[3] = {std::max(1.0f, static_cast<float>(w0.r - b0.r)),
                         std::max(1.0f, static_cast<float>(w0.g - b0.g)),
                         std::max(1.0f, static_cast<float>(w0.b - b0.b))};
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const Bitmap::Rgba b = onBlack.at(x, y), w = onWhite.at(x, y);
      // seen is the share of the background that shows through. A pixel reading 100 on black and
      // 228 on white has seen = 128/255, so alpha is about 0.5 and its colour 100/0.5, about 200.
      // An opaque pixel reads the same on both and gets alpha 1.
      const float seen = ((w.r - b.r) / span[0] + (w.g - b.g) / span[1] + (w.b - b.b) / span[2]) / 3;
      const float a = clamp01(1 - seen);
      auto channel = [&](int v, int v0) -> std::uint8_t {
        // Below about one step of 8-bit alpha, the division would only magnify rounding noise.
        if (a <= 0.004f) return 0;
        return static_cast<std::uint8_t>(
            std::clamp((static_cast<float>(v) - (1 - a) * static_cast<float>(v0)) / a, 0.0f, 255.0f));
      };
      out.set(x, y,
              {channel(b.r, b0.r), channel(b.g, b0.g), channel(b.b, b0.b),
               static_cast<std::uint8_t>(a * 255 + 0.5f)});
    }
  return out;
}

// Averaged down to w x h, colours weighted by their cover.
Bitmap shrink(const Bitmap& src, int w, int h) {
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each block ends where the next begins, so no source pixel is skipped or counted twice even
      // when the sizes do not divide: 1024 to 112 gives 0 to 9, then 9 to 18. A block is at least
      // one pixel wide.
      const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
      const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const Bitmap::Rgba p = src.at(sx, sy);
          // Weighting by alpha keeps clear pixels from darkening the edge: one opaque red pixel
          // among three clear ones averages to full red at alpha 64.
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      const double n = static_cast<double>((x1 - x0) * (y1 - y0));
      auto c = [&](double v) { return static_cast<std::uint8_t>(a > 0 ? std::lround(v / a) : 0); };
      out.set(x, y, {c(r), c(g), c(b), static_cast<std::uint8_t>(std::lround(a / n))});
    }
  return out;
}

bool save(const Bitmap& b, const std::filesystem::path& path) {
  std::error_code ec;
  // The error code is not checked, because a folder that could not be made shows up as a failed
  // savePng.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string err;
  if (b.savePng(path.string(), err)) return true;
  std::cerr << "qline: arsenal pictures: " << err << "\n";
  return false;
}

// Shows base gun k's weapon alone, painted as entry `entry`.
Transform* showGun(GameObject& player, const GunTable& table, int k, const GunMaterial& m) {
  // Returns null when the player has no slot for gun k. Entries sharing a base gun reuse its slot,
  // so the paint of the entry before is painted over on each call.
  Transform* shown = nullptr;
  for (int g = 0; g < GunTable::kBaseGuns; ++g)
    if (Transform* slot = player.transform().find("CameraRig/CameraAngles/Weapons/Gun" + std::to_string(g))) {
      slot->gameObject().setActive(g == k);
      if (g == k) shown = slot;
    }
  const BaseGun* gun = table.baseGun(k);
  if (!shown || !gun) return shown;
  // The parts the loadout paints; bare metal stays as it is.
  for (const GunBox& b : gun->model)
    if (b.paint != "metal")
      if (Transform* t = shown->find(b.part))
        if (MeshRenderer* r = t->gameObject().getComponent<MeshRenderer>())
          GunSpecs::paintPart(*r, b.part, gun, m);
  return shown;
}

}  // namespace

int writeArsenalPictures(const std::string& assetsDir, const std::string& dir) {
  std::string why;
  const GunTable table = GunTable::fromFile(GunTable::defaultPath(assetsDir), &why);
  if (!table.loaded()) {
    std::cerr << "qline: arsenal pictures: " << why << "\n";
    return 1;
  }
  // The last argument 0 keeps a driver already set in the environment. This has to come before the
  // window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDesc d;
  d.width = kWidth;
  d.height = kHeight;
  d.hidden = true;
  d.vsync = false;
  // The window is declared before the renderer, so the renderer is destroyed first.
  auto window = Window::create(d, why);
  std::unique_ptr<GlRenderer> gl = window ? GlRenderer::create(*window, why) : nullptr;
  if (!gl) {
    std::cerr << "qline: arsenal pictures need OpenGL: " << why << "\n";
    return 1;
  }
  EngineConfig c;
  c.assetsDir = assetsDir;
  Engine e(std::move(c));
  GameObject* player = e.instantiateTemplate("Player");
  if (!player) {
    std::cerr << "qline: arsenal pictures: no Player template\n";
    return 1;
  }
  SceneRenderer scene(*gl, assetsDir);
  scene.setQuality(Quality::High);
  int failed = 0;
  for (int i = 0; i < GunTable::kEntries; ++i) {
    const GunEntry* entry = table.entry(i);
    // A skin takes its slot and model from base gun k, but its material and file names from its
    // own entry i.
    const int k = GunTable::baseGunOf(i);
    const GunEntry* base = table.entry(k);
    Transform* slot = entry && base ? showGun(*player, table, k, entry->material) : nullptr;
    if (!slot) {
      ++failed;
      continue;
    }
    const Framing f = framing(*slot, std::filesystem::path(base->iconMain).filename().string());
    const Bitmap big = unmatte(draw(*gl, scene, e, f, {0, 0, 0, 1}), draw(*gl, scene, e, f, {1, 1, 1, 1}));
    const bool skin = GunTable::isSkin(i);
    const std::filesystem::path root(dir);
    // If the large picture fails, the small one is not tried, and the entry counts as one failure;
    // the loop still goes on to the next entry.
    if (!save(shrink(big, 512, 256), root / (entry->iconMain + ".png")) ||
        !save(shrink(big, skin ? 112 : 192, skin ? 56 : 96), root / (entry->iconSmall + ".png")))
      ++failed;
  }
  return failed ? 1 : 0;
}

}  // namespace ql
