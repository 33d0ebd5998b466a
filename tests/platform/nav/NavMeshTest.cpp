/*
 * Asks one baked room for nearest points, paths and raycasts, then saves and reloads its data. The
 * mesh is baked once for the suite and shared, so a test must only read it. Points are first
 * snapped onto the mesh within an extent around them; if that fails, the queries return nothing or
 * a path with status None. Heights are compared loosely because baking rounds them to cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "NavTestRoom.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ql {
namespace {

using namespace navtest;

class NavMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NavBakeResult r = NavMeshBuilder().bake(roomWithObstacle());
    ASSERT_TRUE(r.ok) << r.message;
    mesh_ = r.mesh;
  }
  // Releases the mesh at the end of the suite instead of leaving it to the destruction of static
  // objects.
  static void TearDownTestSuite() { mesh_.reset(); }
  static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> NavMeshTest::mesh_;

TEST_F(NavMeshTest, NearestPointSnapsOntoTheFloorOnlyWithinTheExtent) {
  // The point lies 0.8 above the floor and the extent reaches 1 down, so the floor is found. Only
  // the height may change: x and z must stay as asked.
  auto onFloor = mesh_->nearestPoint({-6, 0.8f, 3}, {1, 1, 1});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->x, -6, 1e-3);
  EXPECT_NEAR(onFloor->y, 0, 0.15);
  EXPECT_NEAR(onFloor->z, 3, 1e-3);

  EXPECT_FALSE(mesh_->nearestPoint({-6, 0.8f, 3}, {1, 0.5f, 1})) << "floor 0.8 below, extent 0.5";
  EXPECT_FALSE(mesh_->nearestPoint({40, 0, 0}, {1, 2, 1})) << "far outside the room";
  // The floor stops one agent radius short of the block, and the block is solid: the 2 m
  // under its top must not count as a room with a floor.
  EXPECT_FALSE(mesh_->nearestPoint({0, 0, 0}, {1, 0.5f, 1}));
  // An input that is not a number and a negative extent give no point, just as a miss does.
  EXPECT_FALSE(mesh_->nearestPoint({0, std::nanf(""), 0}, {1, 1, 1}));
  EXPECT_FALSE(mesh_->nearestPoint({-6, 0, 0}, {-1, 1, 1})) << "negative extent";
}

TEST_F(NavMeshTest, PathGoesAroundTheBlock) {
  NavPath path = mesh_->findPath(kStart, kGoal);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // Start, goal and at least one bend between them; two corners would be a straight line through
  // the block.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(flatDistance(path.corners.front(), kStart), 1e-3);
  EXPECT_LT(flatDistance(path.corners.back(), kGoal), 1e-3);
  // Around one end of the block, no corner nearer to it than the agent radius.
  float widest = 0;
  for (Vec3 c : path.corners) {
    // The absolute value leaves the path free to pass either end of the block.
    widest = std::max(widest, std::abs(c.z));
    // How far the corner lies outside the block along x, or 0 beside it. For a block from -1 to 1
    // and a corner at -1.4 it is max(0.4, 0, -2.4) = 0.4. Together with dz this gives the distance
    // to the rectangle.
    const float dx = std::max({kObstacleMin.x - c.x, 0.0f, c.x - kObstacleMax.x});
    const float dz = std::max({kObstacleMin.z - c.z, 0.0f, c.z - kObstacleMax.z});
    EXPECT_GE(std::sqrt(dx * dx + dz * dz), NavBakeSettings{}.agentRadius - 0.01f) << c.x << ", " << c.z;
  }
  EXPECT_GT(widest, kObstacleMax.z);
  EXPECT_GT(path.length(), 12.5f);
  EXPECT_LT(path.length(), 17.0f);
}

TEST_F(NavMeshTest, PathToTheBlockTopIsPartial) {
  // The block's top is walkable but 2 m up: no step reaches it.
  NavPath path = mesh_->findPath(kStart, {0, 2, 0}, {1, 0.5f, 1});
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // A partial path still has corners, and it ends on the floor, not on the top.
  EXPECT_NEAR(path.corners.back().y, 0, 0.15);
}

TEST_F(NavMeshTest, PathWithAnEndOffTheMeshIsNone) {
  NavPath path = mesh_->findPath(kStart, {40, 0, 0});
  EXPECT_EQ(path.status, NavPathStatus::None);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.length(), 0);
}

TEST_F(NavMeshTest, RaycastStopsAtTheBlockAndPassesBesideIt) {
  auto blocked = mesh_->raycast(kStart, kGoal);
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->hit);
  // The walk ends one agent radius, 0.4, before the block's face, give or take the rounding to
  // cells. The normal points back towards the start.
  EXPECT_NEAR(blocked->position.x, kObstacleMin.x - 0.4f, 0.25f);
  EXPECT_NEAR(blocked->normal.x, -1, 0.05);
  EXPECT_GT(blocked->fraction, 0.3f);
  EXPECT_LT(blocked->fraction, 0.5f);

  auto clear = mesh_->raycast({-6, 0, -7}, {6, 0, -7});
  ASSERT_TRUE(clear);
  EXPECT_FALSE(clear->hit);
  // Without a hit the fraction is exactly 1 and the position is the end point.
  EXPECT_EQ(clear->fraction, 1);
  EXPECT_NEAR(clear->position.x, 6, 1e-3);

  EXPECT_FALSE(mesh_->raycast({40, 0, 0}, kGoal)) << "a start off the mesh has no walk";
}

TEST_F(NavMeshTest, SavedDataLoadsBackAsTheSameMesh) {
  std::vector<std::uint8_t> data = mesh_->data();
  std::string error;
  auto copy = NavMesh::fromData(data, &error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(copy->polygonCount(), mesh_->polygonCount());
  EXPECT_EQ(copy->data(), data);
  // Exact equality is fair here, since both meshes hold the same bytes and run the same
  // calculation.
  EXPECT_EQ(copy->findPath(kStart, kGoal).length(), mesh_->findPath(kStart, kGoal).length());
}

TEST_F(NavMeshTest, ForeignDataIsRefusedWithAReason) {
  const std::vector<std::uint8_t> good = mesh_->data();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"short", {good.begin(), good.begin() + 10}});
  cases.push_back({"truncated by one byte", {good.begin(), good.end() - 1}});
  // Has the right length, so a check of the size alone would let it through.
  cases.push_back({"noise", std::vector<std::uint8_t>(good.size(), 0x5a)});
  auto badCount = good;
  // The polygon count sits after magic, version, x, y, layer, user id (six 4-byte fields).
  badCount[24] ^= 0x40;
  cases.push_back({"polygon count changed", badCount});
  for (const Case& c : cases) {
    // Declared inside the loop, so a message from an earlier case cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(NavMesh::fromData(c.data, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace ql
