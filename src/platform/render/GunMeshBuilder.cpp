/*
 * Turns 2D outlines and radius profiles into flat-shaded or round solids, all appended to one
 * growing mesh. The shape calls end in vertex() and triangle(), which keep the texture flags in
 * step with the vertices and settle each face's winding. box() goes through profile(), and tube()
 * through lathe(). Parts can be turned after they are built, by marking the vertex count first.
 * take() comes last: it lays the texture coordinates still open, hands the mesh over and leaves
 * the builder ready to start again.
 */
#include "platform/render/GunMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Positive when the points run counter-clockwise with z to the right and y up; callers use only
// the sign, to choose a winding.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) a += cross2(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// A vector too short to have a direction becomes zero, which lathe() relies on to skip repeated
// points.
Vec2 normalized2(Vec2 v) {
  const float l = v.length();
  return l > 1e-9f ? v / l : Vec2{0, 0};
}

// Outward normal of edge i of a counter-clockwise polygon.
Vec2 edgeNormal(const std::vector<Vec2>& p, std::size_t i) {
  const Vec2 d = p[(i + 1) % p.size()] - p[i];
  return normalized2({d.y, -d.x});
}

// The polygon moved inwards by `d` at every edge (mitred corners, capped at three times `d`).
std::vector<Vec2> inset(const std::vector<Vec2>& p, float d) {
  std::vector<Vec2> out(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 n0 = edgeNormal(p, (i + p.size() - 1) % p.size()), n1 = edgeNormal(p, i);
    Vec2 m = normalized2(n0 + n1);
    // The cosine of half the turn between the two edges. At a square corner it is 0.707, so the
    // point moves 1.414 d along the bisector, which is d from each edge.
    const float c = m.x * n1.x + m.y * n1.y;
    const float len = c > 0.34f ? d / c : d * 3;
    out[i] = p[i] - m * len;
  }
  return out;
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

// (z, y) of a profile point into the model's space at `x`.
Vec3 at(Vec2 zy, float x) { return {x, zy.y, zy.x}; }
Vec3 dir(Vec2 n) { return {0, n.y, n.x}; }

}  // namespace

std::vector<std::uint32_t> triangulatePolygon(const std::vector<Vec2>& poly) {
  std::vector<std::uint32_t> out;
  if (poly.size() < 3) return out;
  std::vector<std::uint32_t> left(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
  // The ear test below takes a left turn as convex, so a clockwise outline is walked backwards.
  // The indices still refer to the caller's order.
  if (signedArea(poly) < 0) std::reverse(left.begin(), left.end());
  std::size_t guard = 0;
  while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                          ic = left[(i + 1) % left.size()];
      const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 1e-12f) continue;  // a reflex corner is no ear
      bool empty = true;
      // An ear may be cut off only if no other remaining point lies in it, or the triangle would
      // cover space outside a concave outline.
      for (std::uint32_t j : left)
        if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) empty = false;
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // Triangles already found are dropped too, so the caller gets a whole triangulation or
    // nothing.
    if (!clipped) return {};
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

GunMeshBuilder::GunMeshBuilder(bool lowDetail, float uvPerMetre) : low_(lowDetail), uvPerMetre_(uvPerMetre) {}

std::uint32_t GunMeshBuilder::vertex(Vec3 p, Vec3 n) {
  // One flag goes in for each vertex, because take() reads both lists by the same index.
  mesh_.vertices.push_back({p, n, {0, 0}});
  laid_.push_back(false);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void GunMeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const Vec3 pa = mesh_.vertices[a].position, pb = mesh_.vertices[b].position,
             pc = mesh_.vertices[c].position;
  // Swaps two corners when the face looks away from `outward`, so the shape code can list corners
  // in either order.
  if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void GunMeshBuilder::cap(const std::vector<Vec2>& poly, float x, Vec3 normal) {
  const std::vector<std::uint32_t> tris = triangulatePolygon(poly);
  // The triangulation counts from zero within the outline, so its indices are shifted past the
  // vertices already in the mesh.
  const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (Vec2 p : poly) vertex(at(p, x), normal);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    triangle(first + tris[i], first + tris[i + 1], first + tris[i + 2], normal);
}

void GunMeshBuilder::profile(const std::vector<Vec2>& zy, float width, float bevel, float centreX) {
  if (zy.size() < 3 || width <= 0) return;
  std::vector<Vec2> p = zy;
  // edgeNormal() and inset() point the right way only for a counter-clockwise outline.
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  const float hw = width * 0.5f;
  const float b = low_ ? 0.0f : std::clamp(bevel, 0.0f, width / 3);
  const std::vector<Vec2> in = b > 0 ? inset(p, b) : p;
  // The side walls stop short of the full width to leave room for the chamfers. With width 0.045
  // and bevel 0.004 they run from -0.0185 to 0.0185, and the caps sit at ±0.0225.
  const float x0 = centreX - hw + b, x1 = centreX + hw - b;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::size_t j = (i + 1) % p.size();
    const Vec3 n = dir(edgeNormal(p, i));
    // Each edge gets four vertices of its own, since sharing them with the next edge would smooth
    // the corner.
    const std::uint32_t a = vertex(at(p[i], x0), n), c = vertex(at(p[j], x0), n);
    const std::uint32_t d = vertex(at(p[j], x1), n), e = vertex(at(p[i], x1), n);
    triangle(a, c, d, n);
    triangle(a, d, e, n);
    if (b <= 0) continue;
    for (float side : {-1.0f, 1.0f}) {
      // The chamfer goes equally far in and across, so its normal lies halfway between the wall's
      // and the cap's.
      const Vec3 cn = (n + Vec3{side, 0, 0}).normalized();
      const float xo = side > 0 ? x1 : x0, xi = side > 0 ? centreX + hw : centreX - hw;
      const std::uint32_t o0 = vertex(at(p[i], xo), cn), o1 = vertex(at(p[j], xo), cn);
      const std::uint32_t i1 = vertex(at(in[j], xi), cn), i0 = vertex(at(in[i], xi), cn);
      triangle(o0, o1, i1, cn);
      triangle(o0, i1, i0, cn);
    }
  }
  cap(in, centreX + hw, {1, 0, 0});
  cap(in, centreX - hw, {-1, 0, 0});
}

void GunMeshBuilder::box(Vec3 size, Vec3 c, float bevel) {
  const float hz = size.z * 0.5f, hy = size.y * 0.5f;
  // Limited to a third of the height and length so the cut corners cannot meet; profile() limits
  // it again by the width.
  const float b = std::min({bevel, size.y / 3, size.z / 3});
  std::vector<Vec2> zy;
  if (b > 0 && !low_)
    zy = {{c.z - hz + b, c.y - hy}, {c.z + hz - b, c.y - hy}, {c.z + hz, c.y - hy + b},
          {c.z + hz, c.y + hy - b}, {c.z + hz - b, c.y + hy}, {c.z - hz + b, c.y + hy},
          {c.z - hz, c.y + hy - b}, {c.z - hz, c.y - hy + b}};
  else
    zy = {{c.z - hz, c.y - hy}, {c.z + hz, c.y - hy}, {c.z + hz, c.y + hy}, {c.z - hz, c.y + hy}};
  profile(zy, size.x, b, c.x);
}

void GunMeshBuilder::lathe(const std::vector<Vec2>& rz, float x, float y, int sides) {
  if (rz.size() < 2) return;
  // At low detail 14 sides become 7, and 8 become 5 instead of 4.
  sides = std::clamp(low_ ? sides / 2 : sides, 5, 64);
  // The sides take their texture wrapped round the axis (whole repeats, so no seam) and along it;
  // the end discs take it as flat faces do.
  float widest = 0;
  for (Vec2 p : rz) widest = std::max(widest, p.x);
  // A radius of 0.055 at 6 repeats per metre gives 2.07, so 2 wraps; thin barrels round to 0 and
  // are raised to 1.
  const float wraps = std::max(1.0f, std::round(2 * kPi * widest * uvPerMetre_));
  auto ring = [&](float r, float z, float nr, float nz, std::vector<std::uint32_t>& out) {
    out.clear();
    // One vertex more than there are sides: the last lies on the first but carries the end of the
    // wrap, not its start.
    for (int s = 0; s <= sides; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(sides), a = t * 2 * kPi;
      const float c = std::cos(a), sn = std::sin(a);
      out.push_back(vertex({x + r * c, y + r * sn, z}, Vec3{nr * c, nr * sn, nz}.normalized()));
      if (nr != 0) {
        mesh_.vertices.back().uv = {z * uvPerMetre_, t * wraps};
        laid_.back() = true;
      }
    }
  };
  std::vector<std::uint32_t> r0, r1;
  for (std::size_t i = 0; i + 1 < rz.size(); ++i) {
    const Vec2 p = rz[i], q = rz[i + 1];
    // Points outwards only if the profile runs from back to front; a widening stretch tilts it
    // backwards.
    const Vec2 n = normalized2({q.y - p.y, -(q.x - p.x)});  // (radial, z)
    if (n.x == 0 && n.y == 0) continue;
    ring(p.x, p.y, n.x, n.y, r0);
    ring(q.x, q.y, n.x, n.y, r1);
    for (int s = 0; s < sides; ++s) {
      const std::size_t k = static_cast<std::size_t>(s);
      const Vec3 mid = (mesh_.vertices[r0[k]].normal + mesh_.vertices[r0[k + 1]].normal).normalized();
      triangle(r0[k], r0[k + 1], r1[k + 1], mid);
      triangle(r0[k], r1[k + 1], r1[k], mid);
    }
  }
  auto disc = [&](Vec2 p, float nz) {
    // An end that closes to a point on the axis needs no disc.
    if (p.x <= 1e-6f) return;
    ring(p.x, p.y, 0, nz, r0);
    const std::uint32_t centre = vertex({x, y, p.y}, {0, 0, nz});
    for (int s = 0; s < sides; ++s)
      triangle(centre, r0[static_cast<std::size_t>(s)], r0[static_cast<std::size_t>(s) + 1], {0, 0, nz});
  };
  disc(rz.front(), -1);
  disc(rz.back(), 1);
}

void GunMeshBuilder::tube(float radius, float z0, float z1, float x, float y, int sides, float bevel) {
  // These limits keep the end radius above zero and leave a straight stretch between the chamfers.
  const float b = low_ ? 0.0f : std::min({bevel, radius * 0.5f, (z1 - z0) / 3});
  if (b > 0)
    lathe({{radius - b, z0}, {radius, z0 + b}, {radius, z1 - b}, {radius - b, z1}}, x, y, sides);
  else
    lathe({{radius, z0}, {radius, z1}}, x, y, sides);
}

void GunMeshBuilder::transformSince(std::size_t mark, Quat rotation, Vec3 pivot, Vec3 offset) {
  for (std::size_t i = mark; i < mesh_.vertices.size(); ++i) {
    MeshVertex& v = mesh_.vertices[i];
    v.position = pivot + rotation * (v.position - pivot) + offset;
    // Normals turn but do not move. Lathe sides keep the coordinates they were given before the
    // turn, while flat faces get theirs in take() from the final position.
    v.normal = rotation * v.normal;
  }
}

MeshData GunMeshBuilder::take() {
  for (std::size_t i = 0; i < mesh_.vertices.size(); ++i) {
    MeshVertex& v = mesh_.vertices[i];
    if (laid_[i]) continue;
    // Projects along the axis the face looks along most, so the pattern is stretched least; a tie
    // goes to x, then y.
    const Vec3 a{std::fabs(v.normal.x), std::fabs(v.normal.y), std::fabs(v.normal.z)};
    const Vec3 p = v.position * uvPerMetre_;
    if (a.x >= a.y && a.x >= a.z)
      v.uv = {p.z, -p.y};
    else if (a.y >= a.z)
      v.uv = {p.z, p.x};
    else
      v.uv = {p.x, -p.y};
  }
  MeshData out = std::move(mesh_);
  // Both lists are emptied together so that flags and vertices start again from the same index.
  mesh_ = MeshData{};
  laid_.clear();
  return out;
}

}  // namespace ql
