#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "NavTestRoom.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ql {
namespace {

using namespace navtest;

constexpr float kStep = 1.0f / 60.0f;
// A lane along the room's south side with nothing in the way.
constexpr Vec3 kLaneStart{-8, 0, -7};
constexpr Vec3 kLaneEnd{8, 0, -7};

class NavCrowdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NavBakeResult r = NavMeshBuilder().bake(roomWithObstacle());
    ASSERT_TRUE(r.ok) << r.message;
    mesh_ = r.mesh;
  }
  static void TearDownTestSuite() { mesh_.reset(); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) crowd_.update(kStep);
  }
  // Steps until the agent has no path left; returns the steps taken, or -1 after `limit`.
  int walkUntilArrived(NavAgent& agent, int limit) {
    for (int i = 1; i <= limit; ++i) {
      crowd_.update(kStep);
      if (!agent.hasPath() && !agent.pathPending()) return i;
    }
    return -1;
  }

  static std::shared_ptr<NavMesh> mesh_;
  NavCrowd crowd_{mesh_};
};
std::shared_ptr<NavMesh> NavCrowdTest::mesh_;

TEST_F(NavCrowdTest, AgentWalksAroundTheBlockToItsGoal) {
  NavAgentParams params;
  params.speed = 3.5f;
  NavAgent agent = crowd_.addAgent(kStart, params);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination(kGoal));
  // Planned on the next step: until then there is no path, and no distance to speak of.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());

  crowd_.update(kStep);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPartial());
  EXPECT_GT(agent.remainingDistance(), 12.5f) << "the way round is longer than the straight line";

  float closestToBlock = std::numeric_limits<float>::max();
  int arrivedAt = -1;
  for (int i = 1; i <= 60 * 10 && arrivedAt < 0; ++i) {
    crowd_.update(kStep);
    const Vec3 p = agent.position();
    ASSERT_FALSE(inFootprint(p, params.radius * 0.5f)) << "step " << i << " at " << p.x << ", " << p.z;
    if (std::abs(p.z) <= kObstacleMax.z) closestToBlock = std::min(closestToBlock, std::abs(p.x) - 1);
    if (!agent.hasPath()) arrivedAt = i;
  }
  ASSERT_GT(arrivedAt, 0) << "not there after 10 s, at " << agent.position().x << ", " << agent.position().z;
  EXPECT_LT(flatDistance(agent.position(), kGoal), 0.2f);
  // About 15.5 m at 3.5 m/s: 4.4 s plus easing in at the end.
  EXPECT_GT(arrivedAt, 4 * 60);
  EXPECT_LT(arrivedAt, 7 * 60);
  EXPECT_EQ(agent.remainingDistance(), 0);
  steps(30);  // with the path done it brakes and stays
  EXPECT_LT(agent.velocity().length(), 0.05f);
  EXPECT_LT(flatDistance(agent.position(), kGoal), 0.3f);
}

TEST_F(NavCrowdTest, AgentPlacedAwayFromTheMeshIsNotOnItAndStaysPut) {
  const Vec3 places[] = {{40, 0, 0}, {-6, 5, 0}, {-12, 0, 0}};
  for (Vec3 at : places) {
    NavAgent agent = crowd_.addAgent(at);
    ASSERT_TRUE(agent.valid());
    EXPECT_FALSE(agent.isOnNavMesh()) << at.x << ", " << at.y;
    EXPECT_FALSE(agent.setDestination(kGoal));
    steps(30);
    EXPECT_EQ(agent.position(), at);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vec3{});
  }
  NavAgent nearby = crowd_.addAgent({-6, 0.9f, 0});
  EXPECT_TRUE(nearby.isOnNavMesh()) << "a little above the floor still lands on it";
  EXPECT_NEAR(nearby.position().y, 0, 0.15);
}

TEST_F(NavCrowdTest, WarpMovesOntoTheMeshOrNowhere) {
  NavAgent agent = crowd_.addAgent({40, 0, 0});
  ASSERT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.warp({30, 0, 0}));
  EXPECT_EQ(agent.position(), (Vec3{40, 0, 0}));

  ASSERT_TRUE(agent.warp({-6, 0.5f, 5}));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(flatDistance(agent.position(), {-6, 0, 5}), 1e-3);
  EXPECT_NEAR(agent.position().y, 0, 0.15);

  // Warping a walking agent drops its path; it walks again when told.
  ASSERT_TRUE(agent.setDestination(kGoal));
  steps(30);
  ASSERT_TRUE(agent.hasPath());
  ASSERT_TRUE(agent.warp(kLaneStart));
  EXPECT_FALSE(agent.hasPath());
  steps(30);
  EXPECT_LT(flatDistance(agent.position(), kLaneStart), 1e-3);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  EXPECT_GT(walkUntilArrived(agent, 60 * 8), 0);
  EXPECT_LT(flatDistance(agent.position(), kLaneEnd), 0.2f);
}

TEST_F(NavCrowdTest, StopHoldsTheAgentAndItsPathUntilResume) {
  NavAgent agent = crowd_.addAgent(kLaneStart);
  agent.setAcceleration(60);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(60);
  const float walked = agent.position().x - kLaneStart.x;
  EXPECT_GT(walked, 2.5f);

  agent.stop();
  EXPECT_TRUE(agent.isStopped());
  steps(15);  // 60 m/s^2 brakes 3.5 m/s in 0.06 s
  const Vec3 held = agent.position();
  steps(60);
  EXPECT_LT(flatDistance(agent.position(), held), 1e-3);
  EXPECT_LT(agent.velocity().length(), 1e-3);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), kLaneEnd.x - held.x, 0.05f);

  agent.resume();
  EXPECT_FALSE(agent.isStopped());
  steps(30);
  EXPECT_GT(agent.position().x, held.x + 1);
  EXPECT_GT(walkUntilArrived(agent, 60 * 8), 0);
  EXPECT_LT(flatDistance(agent.position(), kLaneEnd), 0.2f);
}

TEST_F(NavCrowdTest, DestinationSetWhileStoppedWaitsForResume) {
  NavAgent agent = crowd_.addAgent(kLaneStart);
  agent.stop();
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(60);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(flatDistance(agent.position(), kLaneStart), 1e-3);
  agent.resume();
  steps(60);
  EXPECT_GT(agent.position().x, kLaneStart.x + 2);
}

TEST_F(NavCrowdTest, SpeedChangeChangesTheDistanceCoveredPerSecond) {
  NavAgentParams params;
  params.speed = 2;
  params.acceleration = 60;
  NavAgent agent = crowd_.addAgent(kLaneStart, params);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(30);  // up to speed

  struct Case {
    float speed;
  };
  for (Case c : {Case{2}, Case{4}, Case{1}}) {
    agent.setSpeed(c.speed);
    EXPECT_EQ(agent.speed(), c.speed);
    steps(6);  // settle into the new speed
    const float from = agent.position().x;
    steps(60);
    EXPECT_NEAR(agent.position().x - from, c.speed, c.speed * 0.05f) << "at speed " << c.speed;
  }
  agent.setSpeed(-3);
  EXPECT_EQ(agent.speed(), 0) << "a negative speed means standing";
  agent.setSpeed(std::nanf(""));
  EXPECT_EQ(agent.speed(), 0) << "a speed that is not a number is ignored";
}

TEST_F(NavCrowdTest, AccelerationLimitsHowFastTheAgentGetsGoing) {
  struct Case {
    float acceleration;
    float speedAfterHalfASecond;
  };
  for (Case c : {Case{1, 0.5f}, Case{60, 3.5f}}) {
    NavAgent agent = crowd_.addAgent(kLaneStart);
    agent.setAcceleration(c.acceleration);
    EXPECT_EQ(agent.acceleration(), c.acceleration);
    ASSERT_TRUE(agent.setDestination(kLaneEnd));
    steps(30);
    EXPECT_NEAR(agent.velocity().length(), c.speedAfterHalfASecond, 0.1f)
        << "acceleration " << c.acceleration;
  }
}

TEST_F(NavCrowdTest, ZeroSpeedStandsStillWithoutNonsenseNumbers) {
  NavAgent agent = crowd_.addAgent(kLaneStart);
  agent.setSpeed(0);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(60);
  EXPECT_LT(flatDistance(agent.position(), kLaneStart), 1e-3);
  EXPECT_TRUE(std::isfinite(agent.velocity().x) && std::isfinite(agent.position().x));
  EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavCrowdTest, DisabledAgentStandsForgetsItsPathAndComesBackOnTheMesh) {
  NavAgent agent = crowd_.addAgent(kLaneStart);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(30);
  agent.setEnabled(false);
  EXPECT_FALSE(agent.enabled());
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.setDestination(kLaneEnd));
  const Vec3 held = agent.position();
  steps(30);
  EXPECT_EQ(agent.position(), held);

  agent.setEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(flatDistance(agent.position(), held), 1e-3);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  EXPECT_GT(walkUntilArrived(agent, 60 * 8), 0);
}

TEST_F(NavCrowdTest, UnreachableGoalGivesAPartialPathToItsNearestPoint) {
  NavAgent agent = crowd_.addAgent(kStart);
  ASSERT_TRUE(agent.setDestination({0, 2, 0}));  // the block's top
  steps(2);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(agent.pathPartial());
  steps(60 * 8);
  // It ends on the floor beside the block, as near the top as the floor gets.
  EXPECT_TRUE(inFootprint(agent.position(), 1.0f));
  EXPECT_FALSE(inFootprint(agent.position(), 0.2f));
  EXPECT_FALSE(agent.setDestination({40, 0, 0})) << "no mesh anywhere near";
}

// Chasers ask for their quarry's place every frame, as the zombies do. Asking again for the same
// or a slightly moved place keeps the path being walked (a fresh request would throw away the
// plan, and any search still queued for it, and start over); through a switchback of five walls
// the chaser follows its drifting quarry the long way round.
TEST(NavCrowdChase, AChaserAskingEveryFrameKeepsItsPathAndFindsTheLongWayRound) {
  NavGeometry g;
  g.addBox({-8, -0.2f, -20}, {8, 0, 20});
  for (int i = 0; i < 5; ++i) {
    const float z = -12.0f + 6.0f * static_cast<float>(i);
    // Gaps at alternate ends.
    if (i % 2 == 0)
      g.addBox({-8, 0, z}, {5, 2, z + 0.5f});
    else
      g.addBox({-5, 0, z}, {8, 2, z + 0.5f});
  }
  NavBakeResult baked = NavMeshBuilder().bake(g);
  ASSERT_TRUE(baked.ok) << baked.message;
  for (const Vec3 drift : {Vec3{}, Vec3{0.004f, 0, 0}}) {
    NavCrowd crowd(baked.mesh);
    NavAgentParams params;
    params.speed = 4;
    NavAgent chaser = crowd.addAgent({0, 0, -17}, params);
    Vec3 quarry{-4, 0, 17};
    int frame = 0;
    for (; frame < 60 * 40 && flatDistance(chaser.position(), quarry) > 0.5f; ++frame) {
      quarry = quarry + drift;
      ASSERT_TRUE(chaser.setDestination(quarry));
      if (frame > 0) {
        ASSERT_FALSE(chaser.pathPending()) << "planning again at frame " << frame;
        ASSERT_TRUE(chaser.hasPath()) << frame;
      }
      crowd.update(kStep);
    }
    EXPECT_LT(frame, 60 * 40) << "stuck at " << chaser.position().x << ", " << chaser.position().z;
    EXPECT_LT(flatDistance(chaser.destination(), quarry), 0.01f);
  }
}

// Asked every frame for a place it cannot reach, an agent waits at the nearest point: it keeps
// the destination, has no path to walk, and goes on when the goal comes within reach.
TEST_F(NavCrowdTest, AGoalOutOfReachAskedEveryFrameIsWaitedForAtItsNearestPoint) {
  NavAgent agent = crowd_.addAgent(kStart);
  const Vec3 top{0, 2, 0};  // the block's top
  for (int i = 0; i < 60 * 8; ++i) {
    ASSERT_TRUE(agent.setDestination(top));
    crowd_.update(kStep);
  }
  EXPECT_TRUE(inFootprint(agent.position(), 1.0f));
  EXPECT_FALSE(inFootprint(agent.position(), 0.2f));
  EXPECT_LT(flatDistance(agent.destination(), top), 0.01f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LT(agent.velocity().length(), 0.05f);
  // Within reach again: off it goes.
  ASSERT_TRUE(agent.setDestination(kGoal));
  EXPECT_GT(walkUntilArrived(agent, 60 * 10), 0);
  EXPECT_LT(flatDistance(agent.position(), kGoal), 0.3f);
}

TEST_F(NavCrowdTest, TimeThatDoesNotAdvanceMovesNothing) {
  NavAgent agent = crowd_.addAgent(kLaneStart);
  ASSERT_TRUE(agent.setDestination(kLaneEnd));
  steps(10);
  const Vec3 at = agent.position();
  for (float dt :
       {0.0f, -kStep, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    crowd_.update(dt);
  EXPECT_EQ(agent.position(), at);
}

TEST_F(NavCrowdTest, SameCommandsAndStepsGiveIdenticalAgents) {
  auto run = [](std::vector<Vec3>& out) {
    NavCrowd crowd(mesh_);
    std::vector<NavAgent> agents;
    for (int i = 0; i < 12; ++i) {
      const float z = -8.0f + 1.4f * static_cast<float>(i);
      agents.push_back(crowd.addAgent({-8, 0, z}));
      agents.back().setDestination({8, 0, -z});  // they cross in the middle and must avoid
    }
    for (int i = 0; i < 300; ++i) {
      crowd.update(kStep);
      if (i == 100) agents[3].setSpeed(5);
      if (i == 150) agents[7].stop();
    }
    for (const NavAgent& a : agents) out.push_back(a.position());
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

TEST_F(NavCrowdTest, HandlesOwnTheirAgentsAndSurviveTheirCrowd) {
  NavAgent kept;
  {
    NavCrowdSettings settings;
    settings.maxAgents = 2;
    NavCrowd small(mesh_, settings);
    NavAgent a = small.addAgent(kStart);
    NavAgent b = small.addAgent(kGoal);
    EXPECT_EQ(small.agentCount(), 2);
    EXPECT_FALSE(small.addAgent(kLaneStart).valid()) << "the crowd is full";

    NavAgent moved = std::move(a);
    EXPECT_FALSE(a.valid());  // NOLINT(bugprone-use-after-move): an emptied handle is defined
    EXPECT_TRUE(moved.valid());
    moved.reset();
    EXPECT_EQ(small.agentCount(), 1);
    NavAgent again = small.addAgent(kLaneStart);
    EXPECT_TRUE(again.valid()) << "a freed place is used again";
    kept = std::move(b);
  }
  EXPECT_FALSE(kept.valid());
  EXPECT_FALSE(kept.setDestination(kGoal));
  EXPECT_FALSE(kept.isOnNavMesh());
  EXPECT_EQ(kept.speed(), 0);
  kept.stop();
  kept.reset();
}

TEST_F(NavCrowdTest, RefusedSettingsGiveAnInvalidCrowdWithAReason) {
  NavCrowdSettings none;
  none.maxAgents = 0;
  NavCrowd bad(mesh_, none);
  EXPECT_FALSE(bad.valid());
  EXPECT_NE(bad.error().find("max agents"), std::string::npos) << bad.error();
  EXPECT_FALSE(bad.addAgent(kStart).valid());
  bad.update(kStep);

  NavCrowd noMesh(nullptr);
  EXPECT_FALSE(noMesh.valid());
  EXPECT_NE(noMesh.error().find("mesh"), std::string::npos);
}

// A wall across the room at x = 0 with a door 1.2 m wide at z = -1 to 0.2, and one 3 m wide at
// z = 5 to 8. A zombie takes the short way through the small door; a boss, wider than the mesh's
// baked radius, goes round by the big one and never comes within its own width of a wall. With
// the big door walled up, the boss squeezes through the small one rather than never arriving.
struct DoorCase {
  const char* name;
  float radius;
  float doorMinZ, doorMaxZ;  // the door it walks through
  bool bigDoor = true;
};

class Doors : public ::testing::TestWithParam<DoorCase> {};

TEST_P(Doors, AnAgentWalksOnlyWhereItFits) {
  const DoorCase& c = GetParam();
  const Vec3 walls[][2] = {{{-0.2f, 0, -10}, {0.2f, 2, -1}},
                           {{-0.2f, 0, 0.2f}, {0.2f, 2, c.bigDoor ? 5.0f : 8.0f}},
                           {{-0.2f, 0, 8}, {0.2f, 2, 10}}};
  NavGeometry g;
  g.addBox({-10, -0.2f, -10}, {10, 0, 10});
  for (const auto& w : walls) g.addBox(w[0], w[1]);
  NavBakeResult r = NavMeshBuilder().bake(g);
  ASSERT_TRUE(r.ok) << r.message;
  NavCrowd crowd(r.mesh);
  NavAgentParams params;
  params.radius = c.radius;
  params.speed = 4;
  NavAgent agent = crowd.addAgent({-6, 0, -0.4f}, params);
  ASSERT_TRUE(agent.setDestination({6, 0, -0.4f}));
  float nearestWall = std::numeric_limits<float>::max();
  float crossedAt = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 60 * 15 && (agent.hasPath() || agent.pathPending()); ++i) {
    const Vec3 before = agent.position();
    crowd.update(kStep);
    const Vec3 p = agent.position();
    if (before.x < 0 && p.x >= 0) crossedAt = p.z;
    for (const auto& w : walls) {
      const float dx = std::max({w[0].x - p.x, 0.0f, p.x - w[1].x});
      const float dz = std::max({w[0].z - p.z, 0.0f, p.z - w[1].z});
      nearestWall = std::min(nearestWall, std::sqrt(dx * dx + dz * dz));
    }
  }
  EXPECT_LT(flatDistance(agent.position(), {6, 0, -0.4f}), 0.3f) << "arrived";
  EXPECT_GE(crossedAt, c.doorMinZ);
  EXPECT_LE(crossedAt, c.doorMaxZ);
  if (c.bigDoor) {
    EXPECT_GT(nearestWall, c.radius) << "kept its own width from the walls";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Doors,
                         ::testing::Values(DoorCase{"Zombie", 0.35f, -1, 0.2f}, DoorCase{"Boss", 0.49f, 5, 8},
                                           DoorCase{"Brute", 0.66f, 5, 8},
                                           DoorCase{"BruteSqueezing", 0.66f, -1, 0.2f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ql
