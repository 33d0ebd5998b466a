/*
 * Checks the geometry that MeshBuilder generates. One parameterised test runs over five shapes,
 * each paired with the half-size it must fill, and measures extent, normal length and winding from
 * the raw vertices and indices. Two plain tests cover segment counts outside the usable range and
 * the index rules behind valid().
 */
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.h"

namespace ql {
namespace {

struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  Vec3 halfExtent;  // the box the primitive must fill
};

class Primitive : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Primitive, FillsItsSizeWithOutwardFacingTriangles) {
  const ShapeCase& c = GetParam();
  MeshData m = MeshBuilder::primitive(c.shape);
  ASSERT_TRUE(m.valid());
  ASSERT_GT(m.triangleCount(), 0u);
  // The bounds start inside out, so the first vertex replaces both ends on each axis.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], v.position[a]);
      hi[a] = std::max(hi[a], v.position[a]);
    }
    EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(hi[a], c.halfExtent[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(lo[a], -c.halfExtent[a], 1e-4f) << "axis " << a;
  }
  // Counter-clockwise from outside: each face normal agrees with its vertex normals and points
  // away from the centre (the plane has no inside; its normal is up).
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &d = m.vertices[m.indices[t + 2]];
    // Left unnormalised: its length is twice the triangle's area, which lets the next line drop
    // near-empty triangles, and the dot products below need only its sign.
    Vec3 n = cross(b.position - a.position, d.position - a.position);
    if (n.length() < 1e-7f) continue;  // pole slivers
    EXPECT_GT(dot(n, a.normal + b.normal + d.normal), 0) << "triangle " << t / 3;
    Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
    if (c.shape != PrimitiveShape::Plane) {
      EXPECT_GT(dot(n, centroid), 0) << "triangle " << t / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(ShapeCase{"Box", PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Sphere", PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Capsule", PrimitiveShape::Capsule, {0.5f, 1, 0.5f}},
                                           ShapeCase{"Cylinder", PrimitiveShape::Cylinder, {0.5f, 1, 0.5f}},
                                           ShapeCase{"Plane", PrimitiveShape::Plane, {5, 0, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, SegmentCountsOutOfRangeAreClamped) {
  EXPECT_TRUE(MeshBuilder::cylinder(0.5f, 2, -4).valid());
  EXPECT_TRUE(MeshBuilder::sphere(0.5f, 100000, 0).valid());
  // One segment must give as many triangles as three, so both requests end at the same count.
  EXPECT_EQ(MeshBuilder::cylinder(0.5f, 2, 1).triangleCount(),
            MeshBuilder::cylinder(0.5f, 2, 3).triangleCount());
}

TEST(MeshBuilder, ValidRejectsIndicesPastTheVertices) {
  MeshData m = MeshBuilder::box();
  // Valid indices run from 0 to size - 1, so size itself is the smallest value to refuse.
  m.indices.back() = static_cast<std::uint32_t>(m.vertices.size());
  EXPECT_FALSE(m.valid());
  // The bad index goes with this, so the second refusal comes from the count alone.
  m.indices.pop_back();
  EXPECT_FALSE(m.valid());  // no longer whole triangles
}

}  // namespace
}  // namespace ql
