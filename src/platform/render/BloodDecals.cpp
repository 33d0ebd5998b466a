/*
 * Turns the pool of splats into draw items for the frame. emit() builds the flat meshes and their
 * one material the first time there is something to draw, then gives each splat still showing a
 * matrix that lays its shape on the surface. The ids are kept, so later calls need the same
 * renderer.
 */
#include "platform/render/BloodDecals.h"

#include <cmath>

#include "platform/render/Renderer.h"

namespace ql {

namespace {

// A splat one metre across, facing +y: a ragged blot and a few drops thrown off round it.
MeshData splat(int shape) {
  MeshData m;
  std::uint32_t s = 0x9e3779b9u * static_cast<std::uint32_t>(shape + 1);
  auto next = [&] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  auto blot = [&](Vec2 c, float r, int segs, float ragged) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{c.x, 0, c.y}, {0, 1, 0}, {0.5f, 0.5f}});
    for (int i = 0; i < segs; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segs);
      // The rim wanders between r * (1 - ragged / 2) and r * (1 + ragged / 2): about 0.21 to 0.39
      // for the main blot.
      const float k = r * (1.0f - ragged * 0.5f + ragged * next());
      m.vertices.push_back({{c.x + std::cos(a) * k, 0, c.y + std::sin(a) * k}, {0, 1, 0}, {0.5f, 0.5f}});
    }
    for (int i = 0; i < segs; ++i) {
      const auto a = centre + 1 + static_cast<std::uint32_t>(i);
      const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segs);
      m.indices.insert(m.indices.end(), {centre, b, a});  // counter-clockwise seen from above
    }
  };
  blot({0, 0}, 0.3f, 20, 0.6f);
  const int drops = 3 + shape;
  for (int i = 0; i < drops; ++i) {
    const float a = next() * 2.0f * kPi, d = 0.32f + 0.15f * next();
    blot({std::cos(a) * d, std::sin(a) * d}, 0.03f + 0.04f * next(), 7, 0.3f);
  }
  return m;
}

}  // namespace

void BloodDecals::emit(FrameDesc& frame, Renderer& renderer, double now) {
  if (decals_.empty()) return;
  if (material_ == kInvalidId) {
    for (int i = 0; i < kShapes; ++i) shapes_[i] = renderer.createMesh(splat(i));
    MaterialDesc d;
    d.color = {0.30f, 0.015f, 0.02f, 0.9f};
    material_ = renderer.createMaterial(d);
  }
  for (const Decal& d : decals_) {
    const double age = now - d.born;
    // At an age of 31.5 s this gives 1 - 1.5 / 3 = 0.5. From 33 s on the splat is skipped but
    // keeps its place in the pool.
    const float fade = age <= kLife ? 1.0f : 1.0f - clamp01(static_cast<float>((age - kLife) / kFade));
    if (fade <= 0) continue;
    // The splat's plane on the surface: y along the normal, turned by its spin.
    const Vec3 n = d.normal;
    // On a floor or ceiling, up and n are parallel and their cross product vanishes, so the z axis
    // stands in.
    Vec3 t = std::fabs(n.y) < 0.9f ? cross(Vec3::up(), n) : cross(n, Vec3{0, 0, 1});
    t = t.normalized();
    const Vec3 b = cross(t, n);
    const float c = std::cos(d.spin * kDeg2Rad), s = std::sin(d.spin * kDeg2Rad);
    const Vec3 x = (t * c + b * s) * d.size, z = (b * c - t * s) * d.size;
    const Vec3 p = d.point + n * 0.01f;
    Mat4 w;
    // Column by column, with the position in 12 to 14, where DrawBatcher reads an item's centre.
    // The normal goes unscaled because the mesh is flat.
    const float cols[16] = {x.x, x.y, x.z, 0, n.x, n.y, n.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    for (int i = 0; i < 16; ++i) w.m[i] = cols[i];
    frame.items.push_back({shapes_[d.shape % kShapes], material_, w, {1, 1, 1, fade}});
  }
}

}  // namespace ql
