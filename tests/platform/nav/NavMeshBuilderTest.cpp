/*
 * Bakes small hand-made geometries and checks what NavMeshBuilder makes of them. Input it cannot
 * use must come back as a result with ok false and a message naming the cause, while usable input
 * is judged by asking the finished mesh for its nearest point at chosen places. Those queries use
 * small extents, so that a neighbouring floor cannot answer for the spot under test. Geometry
 * comes from boxes, from transformed copies of other geometry or from raw vertex and index lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestRoom.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ql {
namespace {

using namespace navtest;

// Checks nothing, so the cases can hold index lists that are broken on purpose.
NavGeometry soup(std::vector<Vec3> vertices, std::vector<int> indices) {
  NavGeometry g;
  g.vertices = std::move(vertices);
  g.indices = std::move(indices);
  return g;
}

TEST(NavMeshBuilderTest, BadGeometryGivesAnErrorNotAMesh) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The box keeps all its vertices and so has a real extent in x, y and z. The bake therefore
  // fails for want of a floor, not for being flat.
  NavGeometry wallOnly;
  wallOnly.addBox({-5, 0, -0.1f}, {5, 3, 0.1f});
  // Keep only the two vertical faces along z: no triangle faces up.
  wallOnly.indices = {0, 4, 5, 0, 5, 1, 2, 6, 7, 2, 7, 3};
  // The walkable area is pulled in from its edges by the agent radius, so a square of 0.5 m has
  // nothing left once the radius reaches 0.25 m.
  NavGeometry tiny;  // a walkable floor too small for the agent to stand on
  tiny.addBox({0, -0.1f, 0}, {0.5f, 0, 0.5f});
  struct Case {
    const char* name;
    NavGeometry geometry;
    const char* says;
  };
  // Each text must turn up in the message, which also fixes which check speaks first: three equal
  // points have no walkable floor either, yet the message has to say "flat". With three vertices
  // the valid indices are 0 to 2, so 3 is the first one past the end.
  const Case cases[] = {
      {"nothing", {}, "empty"},
      {"vertices without triangles", soup({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}), "empty"},
      {"a partial triangle", soup({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2}), "whole triangles"},
      {"an index past the vertices", soup({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 3}), "vertex 3"},
      {"a negative index", soup({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 1}), "vertex -1"},
      {"a vertex that is not a number", soup({{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 2, 1}), "finite"},
      {"all vertices in one point", soup({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 1, 2}), "flat"},
      {"only walls", wallOnly, "walkable"},
      {"a floor smaller than the agent", tiny, "walkable"},
  };
  for (const Case& c : cases) {
    NavBakeResult r = NavMeshBuilder().bake(c.geometry);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.mesh) << c.name;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.name << ": " << r.message;
  }
}

TEST(NavMeshBuilderTest, BadSettingsGiveAnErrorNamingTheSetting) {
  struct Case {
    const char* says;
    void (*change)(NavBakeSettings&);
  };
  // Each case spoils one field of otherwise default settings. The limits are not all at zero: an
  // agent height of 0.1 is positive and still refused, and a slope of exactly 90 is already too
  // much.
  const Case cases[] = {
      {"cell size", [](NavBakeSettings& s) { s.cellSize = 0; }},
      {"cell height", [](NavBakeSettings& s) { s.cellHeight = -1; }},
      {"agent radius", [](NavBakeSettings& s) { s.agentRadius = -0.1f; }},
      {"agent height", [](NavBakeSettings& s) { s.agentHeight = 0.1f; }},
      {"max slope", [](NavBakeSettings& s) { s.agentMaxSlope = 90; }},
      {"finite", [](NavBakeSettings& s) { s.agentMaxClimb = std::nanf(""); }},
  };
  for (const Case& c : cases) {
    NavBakeSettings s;
    c.change(s);
    NavBakeResult r = NavMeshBuilder(s).bake(roomWithObstacle());
    EXPECT_FALSE(r.ok) << c.says;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
  // The defaults themselves must pass, or the cases above could fail for a reason other than the
  // field they change.
  EXPECT_EQ(NavMeshBuilder::validate({}), "");
}

TEST(NavMeshBuilderTest, ALevelTooLargeForTheCellSizeIsRefusedBeforeBaking) {
  NavGeometry g;
  // One box, but 10 km by 10 km: the extent makes it too large, not the triangle count. With cells
  // of 0.25 m, for example, it would need 40000 x 40000 = 1.6 billion columns.
  g.addBox({-5000, -1, -5000}, {5000, 0, 5000});
  NavBakeResult r = NavMeshBuilder().bake(g);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("too large"), std::string::npos) << r.message;
}

TEST(NavMeshBuilderTest, SlopeDecidesWhatIsWalkable) {
  // A 10 m ramp rising at 30 degrees from the floor's edge at x = 5.
  const float rise = std::tan(30 * kDeg2Rad) * 10;
  NavGeometry g;
  g.addBox({-5, -0.2f, -5}, {5, 0, 5});
  // The ramp's indices count from the first vertex added after the box, so base has to be read
  // before the insert.
  const int base = static_cast<int>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), {{5, 0, -5}, {5, 0, 5}, {15, rise, 5}, {15, rise, -5}});
  g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  // The middle of the ramp, at a height of about 5.77 / 2 = 2.89. The floor ends 5 m away, well
  // outside the 0.5 extent, so only the ramp itself can answer the query.
  const Vec3 onRamp{10, rise / 2, 0};

  struct Case {
    float maxSlope;
    bool rampWalkable;
  };
  for (Case c : {Case{45, true}, Case{20, false}}) {
    NavBakeSettings s;
    s.agentMaxSlope = c.maxSlope;
    NavBakeResult r = NavMeshBuilder(s).bake(g);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.mesh->nearestPoint(onRamp, {0.5f, 0.5f, 0.5f}).has_value(), c.rampWalkable)
        << "max slope " << c.maxSlope;
    EXPECT_TRUE(r.mesh->nearestPoint({0, 0, 0}, {0.5f, 0.5f, 0.5f})) << "the floor is flat";
  }
}

TEST(NavMeshBuilderTest, BoxesTransformedIntoPlaceBakeLikeAxisAlignedOnes) {
  NavGeometry unit;
  unit.addBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  NavGeometry moved;
  // Scaling the unit cube by (20, 0.2, 20) and moving it down by 0.1 gives the corners of the
  // direct box below, so both bakes must yield the same bytes.
  moved.append(unit, Mat4::trs({0, -0.1f, 0}, Quat::identity(), {20, 0.2f, 20}));
  NavGeometry direct;
  direct.addBox({-10, -0.2f, -10}, {10, 0, 10});
  NavBakeResult a = NavMeshBuilder().bake(moved), b = NavMeshBuilder().bake(direct);
  ASSERT_TRUE(a.ok && b.ok) << a.message << b.message;
  EXPECT_EQ(a.mesh->data(), b.mesh->data());

  // Turned or not, a block is solid: no floor under it, floor beside it.
  for (float yaw : {0.0f, 30.0f, 45.0f}) {
    NavGeometry g = direct;
    // The block stands from y = 0 to 2.5. Turned by 45 degrees its corners reach 1.5 x 1.41 = 2.12
    // along x, so the query around x = 4.5, which starts at 3.5, stays clear of it at each yaw.
    g.addBox(Mat4::trs({0, 1.25f, 0}, Quat::angleAxis(yaw, Vec3::up()), {3, 2.5f, 3}));
    NavBakeResult r = NavMeshBuilder().bake(g);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(r.mesh->nearestPoint({0, 0, 0}, {1, 1, 1})) << "yaw " << yaw;
    EXPECT_TRUE(r.mesh->nearestPoint({4.5f, 0, 0}, {1, 1, 1})) << "yaw " << yaw;
  }

  NavGeometry broken;
  // Were 7 merely shifted by an offset, it could become a valid index once more vertices are
  // appended. As -1 it stays recognisable, and bake refuses negative indices.
  broken.append(soup({{0, 0, 0}}, {0, 7, 0}));
  EXPECT_EQ(broken.indices[1], -1) << "an index past the appended vertices stays invalid";
}

}  // namespace
}  // namespace ql
