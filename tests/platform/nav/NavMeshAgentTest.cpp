// The navigation-agent component and the scene bake, through the engine: a room of box colliders
// (the shared test room), agents on objects, frames stepped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "NavTestRoom.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavScene.h"
#include "platform/physics/BoxCollider.h"

namespace ql {
namespace {

using namespace navtest;

// ctest runs each test as a process of its own, side by side: one folder per process.
std::filesystem::path freshCacheDir(const char* name) {
  // The process id in the folder name keeps two processes running the same test apart. The
  // error_code overload of remove_all does not throw on a file system error, and a folder that
  // does not exist yet is no error. The folder is only cleared here, not created.
  auto d = std::filesystem::path(QL_BINARY_DIR) / "test-nav-agent" /
           (std::string(name) + "-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(d, ec);
  return d;
}

// Turns two corners into the centre and size a collider wants: the floor's corners (-10, -0.2,
// -10) and (10, 0, 10) give centre (0, -0.1, 0) and size (20, 0.2, 20). The object stays inactive
// until both are set, so activation sees the finished box.
void addBox(Engine& e, const char* name, Vec3 min, Vec3 max) {
  GameObject& g = e.createObject(name);
  g.setActive(false);
  g.transform().setPosition((min + max) * 0.5f);
  g.addComponent<BoxCollider>()->size = max - min;
  g.setActive(true);
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  // Runs for each test, so each starts with an engine of its own and an emptied cache folder. The
  // cache folder is configured before the first box goes in, so no bake of this room can run with
  // other settings.
  explicit NavMeshAgentTest(const char* cache = "room") {
    NavSceneSettings s;
    s.cacheDir = freshCacheDir(cache);
    NavScene::of(e).configure(s);
    addBox(e, "Floor", {-10, -0.2f, -10}, {10, 0, 10});
    addBox(e, "Block", kObstacleMin, kObstacleMax);
  }
  // Position, speed and radius are set while the object is inactive, so activation, which puts the
  // agent on the mesh, already finds their final values.
  NavMeshAgent* agentAt(Vec3 p, float speed = 3.5f) {
    GameObject& g = e.createObject("Agent");
    g.setActive(false);
    g.transform().setPosition(p);
    auto* a = g.addComponent<NavMeshAgent>();
    a->speed = speed;
    a->radius = 0.4f;
    g.setActive(true);
    return a;
  }
  Engine e;
};

TEST_F(NavMeshAgentTest, WalksAroundTheBlockToItsGoal) {
  NavMeshAgent* a = agentAt(kStart);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination(kGoal));
  bool touchedBlock = false;
  // At most 900 steps, 15 seconds at 60 steps a second; the loop ends early once the agent is
  // within 0.3 of the goal.
  for (int i = 0; i < 60 * 15 && flatDistance(a->transform().position(), kGoal) > 0.3f; ++i) {
    e.step();
    // Checked after each step, because the end position alone would not show a walk through the
    // block.
    touchedBlock |= inFootprint(a->transform().position(), 0.0f);
  }
  EXPECT_LT(flatDistance(a->transform().position(), kGoal), 0.3f);
  EXPECT_FALSE(touchedBlock);
}

TEST_F(NavMeshAgentTest, AnAgentFarFromTheMeshIsNotOnIt) {
  NavMeshAgent* far = agentAt({0, 30, 40});
  EXPECT_FALSE(far->isOnNavMesh());
  EXPECT_FALSE(far->SetDestination(kGoal));
  e.stepFrames(30);
  // Exact equality: frames must not move an agent that is off the mesh, not even by a rounding
  // error.
  EXPECT_EQ(far->transform().position(), (Vec3{0, 30, 40}));
  // A warp to the nearest mesh point needs one near the asked position.
  EXPECT_FALSE(far->Warp({0, 30, 40}));
  // The asked height is 0.5 above the floor. The agent must end within 0.3 of height 0, so Warp
  // has to place it on the mesh, not at the asked point.
  EXPECT_TRUE(far->Warp({-6, 0.5f, 6}));
  EXPECT_TRUE(far->isOnNavMesh());
  EXPECT_NEAR(far->transform().position().y, 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, StopHoldsThePathAndResumeWalksOn) {
  NavMeshAgent* a = agentAt(kStart);
  ASSERT_TRUE(a->SetDestination({-6, 0, 8}));
  e.stepFrames(30);
  a->Stop();
  e.stepFrames(60);  // time to brake
  // The reference point is taken after the braking time, so the agent may glide on after Stop but
  // has to stand by now.
  const Vec3 held = a->transform().position();
  e.stepFrames(60);
  EXPECT_LT(flatDistance(a->transform().position(), held), 0.02f);
  EXPECT_TRUE(a->isStopped());
  // Stop keeps the path. That is why Resume gets the agent walking below without a new
  // SetDestination.
  EXPECT_TRUE(a->hasPath());
  a->Resume();
  e.stepFrames(60);
  EXPECT_GT(flatDistance(a->transform().position(), held), 1.0f);
}

TEST_F(NavMeshAgentTest, ASpeedChangeTakesEffectOnTheNextFrames) {
  NavMeshAgent* a = agentAt({-8, 0, -8}, 1.0f);
  // A straight run of 16 m. The agent covers at most about 2 + 1 + 4 + 4 = 11 m in the 300 frames,
  // so braking at the goal does not distort either measurement.
  ASSERT_TRUE(a->SetDestination({8, 0, -8}));
  e.stepFrames(120);
  const Vec3 p1 = a->transform().position();
  e.stepFrames(60);
  // Sixty frames are one second, so the distance covered reads directly as metres per second.
  const float slow = flatDistance(a->transform().position(), p1);
  a->speed = 4.0f;
  e.stepFrames(60);  // accelerate
  const Vec3 p2 = a->transform().position();
  e.stepFrames(60);
  const float fast = flatDistance(a->transform().position(), p2);
  EXPECT_NEAR(slow, 1.0f, 0.15f);
  EXPECT_NEAR(fast, 4.0f, 0.4f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentStandsAndForgetsItsPath) {
  NavMeshAgent* a = agentAt(kStart);
  ASSERT_TRUE(a->SetDestination({-6, 0, 8}));
  e.stepFrames(20);
  a->setEnabled(false);
  const Vec3 p = a->transform().position();
  e.stepFrames(60);
  EXPECT_EQ(a->transform().position(), p);
  // The agent still stands on the floor, so this asks about its place in the simulation, not about
  // its position. Enabling puts it back on the mesh, but a new SetDestination is needed to make it
  // walk.
  EXPECT_FALSE(a->isOnNavMesh());
  a->setEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesTheAgents) {
  NavMeshAgent* a = agentAt(kStart);
  ASSERT_TRUE(a->SetDestination({-6, 0, 8}));
  e.stepFrames(20);
  // Set while the agent is walking. Unlike after Stop there is no braking distance, so the
  // position must match exactly.
  e.setTimeScale(0);
  const Vec3 p = a->transform().position();
  e.stepFrames(60);
  EXPECT_EQ(a->transform().position(), p);
}

TEST(NavSceneBake, ASecondLoadOfTheSameLevelReadsTheCache) {
  const auto cache = freshCacheDir("scene");
  const char* scene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
    {"name": "Block", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 8]}]},
    {"name": "Agent", "position": [-6, 0, 0], "components": [{"type": "NavMeshAgent"}]},
    {"name": "Ghost", "position": [0, 1, 20], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})";
  Engine e;
  NavSceneSettings s;
  s.cacheDir = cache;
  NavScene::of(e).configure(s);
  ASSERT_TRUE(e.loadSceneFromText("Room", scene));
  EXPECT_EQ(NavScene::of(e).bakeCount(), 1);
  EXPECT_FALSE(NavScene::of(e).lastBake().fromCache);
  EXPECT_TRUE(e.find("Agent")->getComponent<NavMeshAgent>()->isOnNavMesh());

  // The same text gives the same geometry and so finds the stored mesh. The count stays at 1
  // because a mesh read from the cache does not count as a bake.
  ASSERT_TRUE(e.loadSceneFromText("Room", scene));
  EXPECT_EQ(NavScene::of(e).bakeCount(), 1);
  EXPECT_TRUE(NavScene::of(e).lastBake().fromCache);
  EXPECT_TRUE(e.find("Agent")->getComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST(NavSceneBake, ASceneWithoutGeometryLeavesAgentsOffTheMesh) {
  Engine e;
  NavSceneSettings s;
  s.cacheDir.clear();
  NavScene::of(e).configure(s);
  ASSERT_TRUE(e.loadSceneFromText("Void", R"({"objects": [
    {"name": "Agent", "components": [{"type": "NavMeshAgent"}]}]})"));
  auto* a = e.find("Agent")->getComponent<NavMeshAgent>();
  // The load succeeds without any collider, but there is no floor to stand on, so the agent's
  // calls return false instead of failing hard.
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({1, 0, 1}));
  a->Stop();
  a->Resume();
  e.stepFrames(5);  // commands on an agent without a crowd are harmless
  EXPECT_FALSE(a->hasPath());
}

}  // namespace
}  // namespace ql
