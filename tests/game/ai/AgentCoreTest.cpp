// The agent's set-up: a spawn without a mesh, what hunting forces, the delayed crawl flag, the
// random removal on the first frame, and the zombie template hunting the player.
#include "AiWorld.h"

namespace ql {
namespace {

using namespace aitest;

// Runs single agents on a baked floor and checks what waking, waiting or a direct call does to
// their fields. The constructor lays the floor and the roster but no player, so a test that needs
// one adds it before the agent. Agents get their settings through a lambda that runs while they
// are still asleep; a value set later would miss the wake-up. The engine is declared before the
// world because the world keeps a reference to it. The template test at the end uses none of this
// and builds its own engine with the assets folder.
class AgentCore : public ::testing::Test {
 protected:
  AgentCore() {
    w.floor();
    w.roster();
  }
  Engine e;
  AiWorld w{e};
};

TEST_F(AgentCore, WithoutAMeshUnderItTheAgentSaysSoAndStaysInert) {
  w.player();
  e.stepSeconds(1.1);
  AI& a = w.agent("Lost", {0, 30, 40}, [](AI& ai) { ai.huntPlayer = true; });
  // No step lies between creating the agent and this count, so the message has to come out while
  // the agent wakes, and only once. The spot is 30 m up and at z = 40, past the floor's edge at
  // 20.
  EXPECT_EQ(
      e.log().count(
          "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
          "closer to navmesh."),
      1);
  e.stepSeconds(3);
  EXPECT_FALSE(a.target) << "no hunt started";
  EXPECT_EQ(a.transform().position(), (Vec3{0, 30, 40}));
}

TEST_F(AgentCore, HuntingForcesTheEnemyFactionAndAMapWideRangeButNotItsSight) {
  PlayerVitals& p = w.player();
  AI& a = w.agent("Hunter", {0, 0, -10}, [](AI& ai) {
    ai.huntPlayer = true;
    ai.factionNum = 1;
    ai.attackRange = 25;
  });
  // The lambda set faction 1, so the 2 seen here comes from hunting. The configured range of 25
  // survives in attackRangeAmt while attackRange itself is replaced.
  EXPECT_EQ(a.factionNum, 2);
  EXPECT_EQ(a.attackRange, 2048);
  EXPECT_EQ(a.attackRangeAmt, 25);
  EXPECT_EQ(a.target.get(), &p.gameObject());
  EXPECT_FLOAT_EQ(a.targetEyeHeight, 0.45f);
  EXPECT_EQ(a.searchMask, 1059841);
}

TEST_F(AgentCore, TheCrawlFlagGoesOnFiveSecondsAfterEnablingAndStays) {
  AI& a = w.agent("Z", {0, 0, 0});
  e.stepSeconds(4.9);
  EXPECT_FALSE(a.AnimatorComponent->GetBool("IsCrowling"));
  e.stepSeconds(0.2);
  EXPECT_TRUE(a.AnimatorComponent->GetBool("IsCrowling"));
  // Clearing the flag by hand and finding it back after one step shows that it is written again
  // after the delay, not set a single time.
  a.AnimatorComponent->SetBool("IsCrowling", false);
  e.step();
  EXPECT_TRUE(a.AnimatorComponent->GetBool("IsCrowling"));
}

TEST_F(AgentCore, ASpawnChanceOfNoneRemovesTheAgentOnItsFirstFrameAndOneNever) {
  AI& gone = w.agent("Gone", {-3, 0, 0}, [](AI& ai) { ai.randomSpawnChance = 0; });
  AI& kept = w.agent("Kept", {3, 0, 0});
  // The agent itself may be gone after the steps, so the test looks through Ref handles, which
  // turn false once their object is destroyed.
  Ref<GameObject> g = &gone.gameObject(), k = &kept.gameObject();
  e.stepFrames(2);
  EXPECT_FALSE(g);
  EXPECT_TRUE(k);
  ASSERT_EQ(w.roster().Npcs.size(), 2u) << "both registered before the draw";
}

TEST_F(AgentCore, SettingASpeedAtOrBelowTheWalkSpeedWalksAndAboveRuns) {
  AI& a = w.agent("Z", {0, 0, 0}, [](AI& ai) { ai.standWatch = true; });
  // With its coroutines stopped the agent makes no choices of its own here, so the direct calls
  // below decide its speed and goal.
  a.StopAllCoroutines();
  a.speedAmt = a.runSpeed;
  a.TravelToPoint({10, 0, 0});
  EXPECT_EQ(a.stepInterval, -1) << "no path yet counts as standing";
  e.step();
  ASSERT_TRUE(a.agent->hasPath());
  a.SetSpeed(a.walkSpeed);
  EXPECT_EQ(a.AnimatorComponent->GetInteger("AnimState"), 1);
  EXPECT_EQ(a.stepInterval, a.walkStepTime);
  // The walk speed is 1.5, so 1.5 still walks and 1.51 already runs.
  a.SetSpeed(a.walkSpeed + 0.01f);
  EXPECT_EQ(a.AnimatorComponent->GetInteger("AnimState"), 2);
  EXPECT_EQ(a.stepInterval, a.runStepTime);
  a.attackFinished = false;  // a strike: the destination stays
  a.TravelToPoint({-10, 0, 0});
  EXPECT_LT(flatDistance(a.agent->destination(), {10, 0, 0}), 0.3f);
}

TEST_F(AgentCore, TheNavigationAgentAcceleratesAtSixty) {
  AI& a = w.agent("Z", {0, 0, 0});
  EXPECT_FLOAT_EQ(a.agent->acceleration, 60.0f);
}

// A separate model node turns towards its goal yaw at 180 degrees a second.
TEST_F(AgentCore, TheModelNodeTurnsToItsIdleYawAtOneHundredEightyDegreesASecond) {
  GameObject* model = nullptr;
  AI& a = w.agent("Z", {0, 0, 0}, [&](AI& ai) {
    // The model has to exist before the agent wakes, so it is made inside the lambda and handed
    // out through the captured pointer.
    model = &e.createObject("Model", &ai.gameObject());
    ai.objectWithAnims = model;
    ai.idleYaw = 90;
  });
  const double from = e.time().time;
  w.stepUntil([&] { return e.time().time >= from + 0.25; }, 1);
  // 180 degrees a second for 0.25 s gives 45; at 60 frames a second one frame adds 3 degrees,
  // which the 3.1 allows for.
  EXPECT_NEAR(a.yawAmt, 45.0f, 3.1f);  // 0.25 s, give or take a frame
  e.stepSeconds(0.5);
  // Another 0.5 s could turn it 90 degrees further, to about 135, so this also checks that it
  // stops at the goal.
  EXPECT_FLOAT_EQ(a.yawAmt, 90.0f);
  EXPECT_NEAR(model->transform().localEulerAngles().y, 90.0f, 0.01f);
}

// Every zombie template carries an agent that hunts: copied onto the floor 10 m away, it finds
// the player and strikes.
TEST(ZombieTemplates, EveryOneHuntsThePlayerDownAndStrikes) {
  for (const char* name : {"Zombie", "ZombieBoss", "ZombieBossBrute", "CrawlingZombie"}) {
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    Engine e(std::move(c));
    AiWorld w(e, "templates");
    w.floor();
    w.roster();
    PlayerVitals& p = w.player();
    e.stepSeconds(1.1);
    // The copy is made under an inactive holder so that it stays asleep until it has been placed
    // on the floor; moving it out to the root is what lets it wake there.
    GameObject& holder = e.createObject("holder");
    holder.setActive(false);
    GameObject* z = e.instantiateTemplate(name, &holder);
    ASSERT_NE(z, nullptr) << name;
    z->transform().setPosition({0, 0, -10});
    z->transform().setParent(nullptr, true);
    AI* a = z->getComponent<AI>();
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->huntPlayer) << name;
    ASSERT_TRUE(w.stepUntil([&] { return p.hitPoints < p.maximumHitPoints; }, 12)) << name;
    EXPECT_GT(a->NPCAttackComponent->strikes, 0) << name;
  }
}

}  // namespace
}  // namespace ql
