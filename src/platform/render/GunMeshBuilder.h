#pragma once
// Solid shapes for the first-person guns, built on the CPU into one mesh: side profiles extruded
// across the gun with chamfered edges (slides, frames, grips, stocks, magazines), chamfered boxes,
// and bodies of revolution along the barrel (barrels, muzzle devices, scopes, tanks). Model
// metres: x right, y up, z forward along the barrel. Texture coordinates are laid along the
// model's own axes at `uvPerMetre` repeats (round the axis on the sides of bodies of revolution),
// so a pattern keeps its size on every part and sticks to the gun as it moves. The low-detail builder drops
// the chamfers and uses fewer segments.
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace ql {

class GunMeshBuilder {
 public:
  explicit GunMeshBuilder(bool lowDetail = false, float uvPerMetre = 6.0f);

  // A simple polygon of (z, y) points (either winding) extruded across x from centreX - width/2
  // to centreX + width/2, its edges chamfered by `bevel` metres (clamped to a third of the
  // width; none at low detail).
  void profile(const std::vector<Vec2>& zy, float width, float bevel, float centreX = 0);
  // A box of `size` centred on `at`, chamfered by `bevel`.
  void box(Vec3 size, Vec3 at, float bevel);
  // A body of revolution about the line through (x, y) along z: (radius, z) points from back to
  // front, flat-shaded along the profile and smooth around it; closed at an end whose radius is
  // not zero. `sides` round the axis (halved at low detail, at least 5).
  void lathe(const std::vector<Vec2>& rz, float x, float y, int sides);
  // A plain tube from z0 to z1, its ends chamfered by `bevel`.
  void tube(float radius, float z0, float z1, float x, float y, int sides, float bevel = 0);
  // Everything built since `mark` (a vertexCount() taken before) turned by `rotation` about
  // `pivot`, then moved by `offset`.
  void transformSince(std::size_t mark, Quat rotation, Vec3 pivot, Vec3 offset = {});
  std::size_t vertexCount() const { return mesh_.vertices.size(); }

  bool lowDetail() const { return low_; }
  // The mesh, with its texture coordinates laid; the builder is empty afterwards.
  MeshData take();

 private:
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward);
  std::uint32_t vertex(Vec3 p, Vec3 n);
  void cap(const std::vector<Vec2>& poly, float x, Vec3 normal);

  MeshData mesh_;
  std::vector<bool> laid_;  // per vertex: its texture coordinates are laid already (lathe sides)
  bool low_;
  float uvPerMetre_;
};

// Ear-clipping triangulation of a simple polygon; index triples into `poly`. Empty for fewer
// than three points or a polygon that will not clip (self-crossing).
std::vector<std::uint32_t> triangulatePolygon(const std::vector<Vec2>& poly);

}  // namespace ql
