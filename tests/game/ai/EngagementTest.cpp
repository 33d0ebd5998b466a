// The engagement and its strike: when an agent strikes, that it holds still through the strike,
// that a target out of range is dropped, and that a hunter never gives up. Its clocks are in
// TimingsTest.
#include "AiWorld.h"

namespace ql {
namespace {

using namespace aitest;

class Engagement : public ::testing::Test {
 protected:
  Engagement() {
    w.floor();
    // A closed pen at (12, 0, 12): the player inside cannot be seen or reached.
    w.box("PenN", {10, 0, 14}, {14, 3, 14.3f});
    w.box("PenS", {10, 0, 9.7f}, {14, 3, 10});
    w.box("PenW", {9.7f, 0, 10}, {10, 3, 14});
    w.box("PenE", {14, 0, 10}, {14.3f, 3, 14});
    w.roster();
  }
  static constexpr Vec3 kPen{12, 0.9f, 12};
  Engine e;
  AiWorld w{e};
};

struct StrikeCase {
  const char* name;
  Vec3 start;
  float yaw;
  bool hunting;
};

class FirstStrike : public Engagement, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(FirstStrike, ComesOnlyWithinShootRangeAndFacingWithinShootAngle) {
  const StrikeCase& c = GetParam();
  PlayerVitals& p = w.player();
  e.stepSeconds(1.1);
  AI& a = w.agent(
      "Z", c.start, [&](AI& ai) { ai.huntPlayer = c.hunting; }, c.yaw);
  ASSERT_TRUE(w.stepUntil([&] { return !a.attackFinished; }, 15)) << "no strike at all";
  const Vec3 target = p.transform().position();
  EXPECT_LT(distance(a.transform().position(), target), a.shootRange);
  EXPECT_LT(facingError(a.gameObject(), target), a.shootAngle + 0.01f);
  EXPECT_EQ(a.AnimatorComponent->GetInteger("AnimState"), 3);
  EXPECT_TRUE(a.AnimatorComponent->GetBool("IsAttack"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStrike,
                         ::testing::Values(StrikeCase{"FarAheadClosesIn", {0, 0, -9}, 0, false},
                                           StrikeCase{"NearButSideways", {0.3f, 0, -1.6f}, 90, false},
                                           StrikeCase{"HunterFarAhead", {0, 0, -9}, 0, true},
                                           StrikeCase{"HunterSideways", {-1.6f, 0, 0}, 200, true},
                                           // Sharing the player's x or z exactly still turns.
                                           StrikeCase{"SidewaysOnThePlayersX", {0, 0, -1.6f}, 90, false},
                                           StrikeCase{"SidewaysOnThePlayersZ", {-1.6f, 0, 0}, 180, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Engagement, TheAgentHoldsStillThroughWindUpAndRecovery) {
  PlayerVitals& p = w.player();
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, -6}, [](AI& ai) {
    ai.huntPlayer = true;
    ai.shotDuration = 0.3f;
  });
  ASSERT_TRUE(w.stepUntil([&] { return !a.attackFinished; }, 10));
  NavMeshAgent* nav = a.agent.get();
  const Vec3 goal = nav->destination();
  // The player steps away at once: nothing may move the agent until the strike is over.
  p.transform().setPosition(p.transform().position() + Vec3{0, 0, 5});
  e.stepSeconds(0.15);  // braking
  const Vec3 held = a.transform().position();
  int frames = 0;
  while (!a.attackFinished && frames < 300) {
    e.step();
    ++frames;
    EXPECT_LT(distance(a.transform().position(), held), 0.02f) << "frame " << frames;
    EXPECT_EQ(nav->destination(), goal) << "frame " << frames;
  }
  EXPECT_GE(a.now(), a.attackTime - 2 + a.delayShootTime) << "the recovery follows the hit";
  EXPECT_TRUE(a.attackFinished);
  EXPECT_EQ(a.NPCAttackComponent->strikes, 1);
  e.stepSeconds(1.0);
  EXPECT_GT(distance(a.transform().position(), held), 0.5f) << "after the strike it chases again";
}

struct RangeCase {
  const char* name;
  float metres;  // from the agent to the player, flat; the range is 10 m
  bool kept;
};

class LeavingRange : public Engagement, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(LeavingRange, ATargetBeyondTheRangeIsDroppedAtOnceEvenWhileHeard) {
  const RangeCase& c = GetParam();
  PlayerVitals& p = w.player();
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, -4}, [](AI& ai) {
    ai.attackRange = 10;
    ai.shootRange = 1;
  });
  ASSERT_TRUE(w.stepUntil([&] { return a.targetVisible; }, 3));
  a.runSpeed = 0.01f;  // the chase stands still, so the distance stays as set
  e.stepSeconds(0.4);
  a.heardPlayer = true;
  const Vec3 at = a.transform().position();
  p.transform().setPosition({at.x, 0.9f, at.z + c.metres});
  const bool dropped = w.stepUntil([&] { return !a.target; }, 0.35);
  EXPECT_EQ(dropped, !c.kept);
  if (dropped) {
    EXPECT_TRUE(a.heardPlayer) << "dropping the target leaves the flags";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingRange,
                         ::testing::Values(RangeCase{"JustInside", 9.5f, true},
                                           RangeCase{"JustOutside", 10.5f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Engagement, AHunterNeverGivesUp) {
  PlayerVitals& p = w.player(12, 12);  // in the pen from the start
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {-10, 0, -10}, [](AI& ai) { ai.huntPlayer = true; });
  e.stepSeconds(12);
  EXPECT_EQ(a.target.get(), &p.gameObject());
  EXPECT_EQ(a.speedAmt, a.runSpeed);
  EXPECT_LT(flatDistance(a.transform().position(), kPen), 4.0f) << "waits at the pen";
  EXPECT_LT(flatDistance(a.agent->destination(), kPen), 3.0f);
}

}  // namespace
}  // namespace ql
