/*
 * Builds triangle meshes from a few size parameters. Spheres, capsules and cylinder sides are
 * turned from a profile of rings by lathe, disc closes a cylinder's ends, and box and plane are
 * put together from flat quads. The public builders clamp their segment counts first, since lathe
 * and disc take them as given. Both of these note the current vertex count, append vertices and
 * index from that count, so several pieces can go into one mesh in turn.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

int clampSegments(int s) { return std::clamp(s, 3, 128); }

// The index the next vertex will get. It has to be read before a piece pushes its vertices, or the
// piece's indices would point past them.
std::uint32_t base(const MeshData& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

// Splits the quad along a-c. Both triangles keep the order of the corners, so corners given
// counter-clockwise yield counter-clockwise triangles.
void quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about y from a profile of (radius, y, normal) points, bottom to top.
struct ProfilePoint {
  float radius, y;
  Vec2 normal;  // (outward, up)
  float v;
};

void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  std::uint32_t first = base(m);
  // A ring has segments + 1 vertices (17 for 16 segments): the last lies on the first but has u =
  // 1 instead of 0, so the texture does not run backwards across the seam.
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2 * kPi;
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                            Vec3{p.normal.x * c, p.normal.y, p.normal.x * sn}.normalized(),
                            {u, p.v}});
    }
  std::uint32_t row = static_cast<std::uint32_t>(segments) + 1;
  // Testing r + 1 keeps an empty profile from wrapping the unsigned size; n rings give n - 1
  // bands.
  for (std::size_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + s;
      std::uint32_t b = a + row;
      // Counter-clockwise from outside: the ring angle grows towards +z from +x.
      quad(m, a, b, b + 1, a + 1);
    }
}

void disc(MeshData& m, float radius, float y, bool up, int segments) {
  std::uint32_t centre = base(m);
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    float c = std::cos(a), sn = std::sin(a);
    m.vertices.push_back({{radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    std::uint32_t a = centre + 1 + s, b = a + 1;
    // The angle grows from +x to +z, which is clockwise seen from above, so the upper disc has to
    // name b before a.
    if (up)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

}  // namespace

// Compares squared lengths and takes one root at the end. A mesh without vertices gives 0.
float MeshData::boundingRadius() const {
  float r2 = 0;
  for (const MeshVertex& v : vertices) r2 = std::max(r2, v.position.sqrLength());
  return std::sqrt(r2);
}

// An empty mesh passes, so a caller that needs triangles must test for them as well.
bool MeshData::valid() const {
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

MeshData MeshBuilder::primitive(PrimitiveShape shape, int segments) {
  switch (shape) {
    case PrimitiveShape::Box:
      return box();
    case PrimitiveShape::Capsule:
      return capsule(0.5f, 2, segments);
    case PrimitiveShape::Cylinder:
      return cylinder(0.5f, 2, segments);
    case PrimitiveShape::Sphere:
      // Three rings to four segments, so 16 segments give 12 rings.
      return sphere(0.5f, segments, std::max(segments * 3 / 4, 3));
    case PrimitiveShape::Plane:
      return plane();
  }
  return box();
}

MeshData MeshBuilder::box(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Each face: normal, and two in-plane axes u, v with cross(u, v) = normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    std::uint32_t b = base(m);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // A corner n ± u ± v belongs to a cube 2 across, which the half size h scales down. Faces
    // share no vertices (24 in all), so each keeps its flat normal and a whole texture.
    for (const auto& c : corners) {
      Vec3 p = n + u * c[0] + v * c[1];
      m.vertices.push_back({scale(p, h), n, {0.5f + 0.5f * c[0], 0.5f - 0.5f * c[1]}});
    }
    quad(m, b, b + 1, b + 2, b + 3);
  }
  return m;
}

MeshData MeshBuilder::plane(float width, float depth) {
  MeshData m;
  float hw = width * 0.5f, hd = depth * 0.5f;
  Vec3 n{0, 1, 0};
  m.vertices = {{{-hw, 0, hd}, n, {0, 1}},
                {{hw, 0, hd}, n, {1, 1}},
                {{hw, 0, -hd}, n, {1, 0}},
                {{-hw, 0, -hd}, n, {0, 0}}};
  quad(m, 0, 1, 2, 3);
  return m;
}

MeshData MeshBuilder::sphere(float radius, int segments, int rings) {
  MeshData m;
  segments = clampSegments(segments);
  rings = std::clamp(rings, 2, 128);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    // From pole to pole. The radius shrinks to about 0 there, but the normal comes from the angle
    // and still points straight down or up.
    float a = -kPi / 2 + t * kPi;
    profile.push_back({radius * std::cos(a), radius * std::sin(a), {std::cos(a), std::sin(a)}, 1 - t});
  }
  lathe(m, profile, segments);
  return m;
}

MeshData MeshBuilder::cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = clampSegments(segments);
  float h = height * 0.5f;
  // The side's rings are separate from the discs' rims, which need vertical normals for a hard
  // edge.
  lathe(m, {{radius, -h, {1, 0}, 1}, {radius, h, {1, 0}, 0}}, segments);
  disc(m, radius, h, true, segments);
  disc(m, radius, -h, false, segments);
  return m;
}

MeshData MeshBuilder::capsule(float radius, float height, int segments, int capRings) {
  MeshData m;
  segments = clampSegments(segments);
  capRings = std::clamp(capRings, 1, 64);
  // Radius 0.5 and height 2 leave half = 0.5. A height below two radii gives 0, so the result is a
  // sphere of the full radius, taller than asked.
  float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  std::vector<ProfilePoint> profile;
  float total = 2 * half + 2 * radius;
  auto push = [&](float a, float yOffset) {
    float y = radius * std::sin(a) + yOffset;
    profile.push_back({radius * std::cos(a), y, {std::cos(a), std::sin(a)}, 1 - (y + half + radius) / total});
  };
  // Both loops push an equator ring, at -half and at +half; the band lathe lays between these two
  // is the straight side.
  for (int r = 0; r <= capRings; ++r)
    push(-kPi / 2 + static_cast<float>(r) / static_cast<float>(capRings) * kPi / 2, -half);
  for (int r = 0; r <= capRings; ++r)
    push(static_cast<float>(r) / static_cast<float>(capRings) * kPi / 2, half);
  lathe(m, profile, segments);
  return m;
}

}  // namespace ql
