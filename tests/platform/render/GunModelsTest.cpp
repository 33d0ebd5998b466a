/*
 * Measures generated gun geometry on the CPU, with no window or GL context. The builder tests
 * check triangulated polygons by index count and covered area, and a box by its winding, bounds
 * and normals. The model tests then go through the gun catalogue for needed parts, triangle
 * budgets, barrel length and mesh names. Nothing is compared with stored meshes, so a shape may be
 * restyled as long as these measures hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/render/GunMeshBuilder.h"
#include "platform/render/GunModels.h"

namespace ql {
namespace {

// Shoelace formula: the cross products of neighbouring corners sum to twice the signed area, and
// the modulo closes the loop. Taking the absolute value makes the winding irrelevant. The L below
// sums to 6, giving an area of 3.
float polygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 q = p[i], r = p[(i + 1) % p.size()];
    a += q.x * r.y - q.y * r.x;
  }
  return std::fabs(a) / 2;
}

TEST(GunMeshBuilder, AConcavePolygonIsCutIntoTrianglesThatCoverItExactly) {
  // An L, a U (a trigger guard) and the same U wound the other way.
  const std::vector<std::vector<Vec2>> polys = {
      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
      {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
      {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 0}, {0, 0}},
  };
  for (const auto& p : polys) {
    const std::vector<std::uint32_t> t = triangulatePolygon(p);
    // A simple polygon of n corners splits into n - 2 triangles, so the L's 6 corners give 4
    // triangles and 12 indices.
    ASSERT_EQ(t.size(), (p.size() - 2) * 3);
    float covered = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) covered += polygonArea({p[t[i]], p[t[i + 1]], p[t[i + 2]]});
    // Areas are added unsigned, so triangles spilling across a notch raise the total: a plain fan
    // from the first U's first corner would sum to 7, while the U covers 5.
    EXPECT_NEAR(covered, polygonArea(p), 1e-5f);
  }
  EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 0}}).empty());
}

TEST(GunMeshBuilder, AChamferedBoxFacesOutwardAndStaysInsideItsSize) {
  for (bool low : {false, true}) {
    GunMeshBuilder b(low);
    b.box({0.04f, 0.06f, 0.1f}, {0.01f, 0.02f, 0.03f}, 0.005f);
    const MeshData m = b.take();
    ASSERT_TRUE(m.valid());
    // Chamfered: 6 faces, 12 edge strips and the caps' corners; plain: 12 triangles.
    if (low)
      EXPECT_EQ(m.triangleCount(), 12u);
    else
      EXPECT_GT(m.triangleCount(), 30u);
    const Vec3 centre{0.01f, 0.02f, 0.03f};
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = m.vertices[m.indices[i]].position, bb = m.vertices[m.indices[i + 1]].position,
                 c = m.vertices[m.indices[i + 2]].position;
      // The box is convex around its centre, so an outward winding gives a normal pointing away
      // from it. A triangle with no area gives a zero product and fails too.
      const Vec3 n = cross(bb - a, c - a);
      EXPECT_GT(dot(n, (a + bb + c) / 3 - centre), 0) << "triangle " << i / 3 << " faces inwards";
    }
    for (const MeshVertex& v : m.vertices) {
      // The limits are half of the size passed to box(), measured from the centre, with a little
      // room for float rounding.
      EXPECT_LE(std::fabs(v.position.x - centre.x), 0.02f + 1e-6f);
      EXPECT_LE(std::fabs(v.position.y - centre.y), 0.03f + 1e-6f);
      EXPECT_LE(std::fabs(v.position.z - centre.z), 0.05f + 1e-6f);
      EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    }
  }
}

TEST(GunModels, EveryGunIsBuiltWithItsBodyGripAndBarrelAndACheaperModelAtLowDetail) {
  // A fixed count also keeps the loop below from passing on an empty list.
  ASSERT_EQ(GunModels::models().size(), 14u);
  for (std::string_view model : GunModels::models()) {
    std::size_t high = 0, low = 0;
    std::set<std::string> names;
    for (const GunModelPart& p : GunModels::build(model, false)) {
      EXPECT_TRUE(p.mesh.valid()) << model << " " << p.name;
      EXPECT_GT(p.mesh.triangleCount(), 0u) << model << " " << p.name;
      high += p.mesh.triangleCount();
      names.insert(p.name);
    }
    for (const GunModelPart& p : GunModels::build(model, true)) low += p.mesh.triangleCount();
    for (const char* part : {"receiver", "grip", "barrel"})
      EXPECT_TRUE(names.count(part)) << model << " " << part;
    // Cross-multiplied to stay in whole numbers: with 900 triangles in full, the low model must
    // have fewer than 600.
    EXPECT_LT(low * 3, high * 2) << model << ": the low model is at most two thirds of the full one";
    EXPECT_LT(high, 12000u) << model;
    EXPECT_GT(high, 300u) << model << " is more than a few blocks";
  }
}

// The barrel ends where the balance table's does (the muzzle flash is put there).
TEST(GunModels, TheBarrelEndsAtTheMuzzle) {
  const struct {
    const char* model;
    float muzzleZ;
  } cases[] = {{"service_pistol", 0.1575f},
               {"pump_shotgun", 0.598f},
               {"assault_rifle", 0.481f},
               {"sniper_rifle", 0.647f},
               {"flamethrower", 0.625f}};
  for (const auto& c : cases) {
    // Starts behind every listed muzzle, so a model without vertices fails. Positions are compared
    // across parts as stored, so the parts must share one gun space with the barrel along +z.
    float front = -1;
    for (const GunModelPart& p : GunModels::build(c.model, false))
      for (const MeshVertex& v : p.mesh.vertices) front = std::max(front, v.position.z);
    EXPECT_NEAR(front, c.muzzleZ, 0.002f) << c.model;
  }
}

TEST(GunModels, MeshNamesNameAModelAndOneOfItsParts) {
  EXPECT_TRUE(GunModels::known("gun/pump_shotgun/pump"));
  EXPECT_TRUE(GunModels::known("gun/magnum_revolver/cylinder"));
  // The part is checked against its own model: a cylinder belongs to the revolver above, not to
  // this gun.
  EXPECT_FALSE(GunModels::known("gun/pump_shotgun/cylinder"));
  EXPECT_FALSE(GunModels::known("gun/laser_rifle/receiver"));
  EXPECT_FALSE(GunModels::known("gun/pump_shotgun"));
  EXPECT_FALSE(GunModels::known("box"));
  EXPECT_TRUE(GunModels::mesh("gun/minigun/barrel1", true).has_value());
  EXPECT_FALSE(GunModels::mesh("gun//receiver", false).has_value());
}

}  // namespace
}  // namespace ql
