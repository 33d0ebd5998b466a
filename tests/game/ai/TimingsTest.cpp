// The agent's clocks, each checked on both sides of its boundary with the numbers written out:
// the strike's wind-up, recovery and attack window, the pass period, the scene's first second,
// the sight memory, the alert after being hurt and the length of a turn.
#include <algorithm>
#include <vector>

#include "AiWorld.h"
#include "game/level/DISystem.h"
#include "game/level/DamageIndicator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace ql {
namespace {

using namespace aitest;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-3;

class Timings : public ::testing::Test {
 protected:
  Timings() {
    w.floor();
    w.roster();
  }
  double now() const { return e.time().time; }
  // The player's damage indicators, to see a strike raise one.
  DISystem& indicators() {
    GameObject& templates = e.createObject("Templates");
    templates.setActive(false);
    GameObject& indicator = e.createObject("Indicator", &templates);
    auto* prefab = indicator.addComponent<DamageIndicator>();
    indicator.addComponent<CanvasGroup>()->alpha = 0;
    GameObject& hud = e.createObject("HUD");
    hud.setActive(false);
    GameObject& holder = e.createObject("Holder", &hud);
    holder.addComponent<RectTransform>();
    auto* system = hud.addComponent<DISystem>();
    system->indicatorPrefab = prefab;
    system->holder = &holder;
    hud.setActive(true);
    return *system;
  }
  static bool showsIndicatorFor(const DISystem& s, const GameObject& attacker) {
    for (const DISystem::Entry& entry : s.Indicators)
      if (entry.attacker.get() == &attacker && entry.indicator) return true;
    return false;
  }
  Engine e;
  AiWorld w{e};
};

// Wind-up 0.35 s from the start of the strike to the hit; recovery 0.35 s + shotDuration + a
// random part of up to 0.75 s; attacking for 2 s after the hit; every strike raises the player's
// damage indicator for its attacker.
TEST_F(Timings, AStrikeHitsAfterItsWindUpAndRecoversWithinItsRandomSpan) {
  PlayerVitals& p = w.player();
  p.invulnerable = true;
  const DISystem& shown = indicators();
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, -1.6f}, [](AI& ai) {
    ai.huntPlayer = true;
    ai.shotDuration = 0.3f;
  });
  std::vector<double> windUps, recoveries;
  double start = -1, hit = -1;
  while (recoveries.size() < 10 && now() < 60) {
    const bool wasFinished = a.attackFinished;
    const int strikes = a.NPCAttackComponent->strikes;
    e.step();
    if (wasFinished && !a.attackFinished) {
      start = now();
      EXPECT_TRUE(showsIndicatorFor(shown, a.gameObject())) << "strike at " << start;
    }
    if (a.NPCAttackComponent->strikes != strikes) {
      hit = now();
      windUps.push_back(hit - start);
      EXPECT_NEAR(a.attackTime, hit + 2.0, kEps) << "attacking for 2 s after the hit";
    }
    if (!wasFinished && a.attackFinished && hit > start) recoveries.push_back(now() - hit);
  }
  ASSERT_EQ(recoveries.size(), 10u);
  for (double t : windUps) {
    EXPECT_GE(t, 0.35 - kEps);
    EXPECT_LT(t, 0.35 + kFrame + kEps);
  }
  for (double t : recoveries) {
    EXPECT_GE(t, 0.35 + 0.3 - kEps);
    EXPECT_LT(t, 0.35 + 0.3 + 0.75 + kFrame + kEps);
  }
  const auto [lo, hi] = std::minmax_element(recoveries.begin(), recoveries.end());
  EXPECT_GT(*hi - *lo, 0.4) << "ten draws spread over most of the 0.75 s span";
}

// Guard passes every 0.3 s; the pass after the very first InitializeAnim comes one frame later.
TEST_F(Timings, GuardPassesComeEveryThreeTenthsOfASecondAndOnceAFrameLater) {
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, 0});
  // Each pass copies attackRange into attackRangeAmt: a range that names the frame dates the pass.
  int frame = 0;
  auto passes = [&](double seconds) {
    std::vector<double> at;
    const double end = now() + seconds;
    for (; now() < end; ++frame) {
      a.attackRange = 1000.0f + static_cast<float>(frame);
      e.step();
      if (a.attackRangeAmt == a.attackRange) at.push_back(now());
    }
    return at;
  };
  std::vector<double> at = passes(1.5);
  ASSERT_GE(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.3 - kEps) << i;
    EXPECT_LT(at[i] - at[i - 1], 0.3 + kFrame + kEps) << i;
  }
  a.GoToPosition({8, 0, 0}, false);  // walking home: the next pass calls InitializeAnim first
  at = passes(1.5);
  ASSERT_GE(at.size(), 4u);
  EXPECT_NEAR(at[1] - at[0], kFrame, kEps) << "one frame after the very first InitializeAnim";
  for (size_t i = 2; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.3 - kEps) << i;
    EXPECT_LT(at[i] - at[i - 1], 0.3 + kFrame + kEps) << i;
  }
}

struct FirstSecondCase {
  const char* name;
  double spawnAt;  // s since the scene loaded
  bool waits;      // the first pass comes 1 s later
};

class FirstSecond : public Timings, public ::testing::WithParamInterface<FirstSecondCase> {};

// A hunter's pass runs towards the player's current place: moving the player right after the
// spawn shows when the first pass comes.
TEST_P(FirstSecond, AnEngagementBegunInTheScenesFirstSecondWaitsASecond) {
  const FirstSecondCase& c = GetParam();
  PlayerVitals& p = w.player();
  e.stepSeconds(c.spawnAt);
  const double spawned = now();
  AI& a = w.agent("Z", {0, 0, -10}, [](AI& ai) { ai.huntPlayer = true; });
  const Vec3 moved{6, 0.9f, 0};
  p.transform().setPosition(moved);
  auto headsForMoved = [&] { return flatDistance(a.agent->destination(), moved) < 0.5f; };
  if (c.waits) {
    while (now() < spawned + 0.95) {
      e.step();
      ASSERT_FALSE(headsForMoved()) << "a pass ran at " << now() - spawned << " s";
    }
    EXPECT_TRUE(w.stepUntil(headsForMoved, 0.05 + kFrame + kEps));
  } else {
    EXPECT_TRUE(w.stepUntil(headsForMoved, 0.1));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstSecond,
                         ::testing::Values(FirstSecondCase{"JustInsideTheFirstSecond", 0.95, true},
                                           FirstSecondCase{"JustAfterIt", 1.05, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The engagement keeps searching until 6 s after the last pass that saw the target, then gives up
// on the first pass after that.
TEST_F(Timings, ALostTargetIsSearchedForSixSecondsAfterItWasLastSeen) {
  w.box("PenN", {10, 0, 14}, {14, 3, 14.3f});
  w.box("PenS", {10, 0, 9.7f}, {14, 3, 10});
  w.box("PenW", {9.7f, 0, 10}, {10, 3, 14});
  w.box("PenE", {14, 0, 10}, {14.3f, 3, 14});
  PlayerVitals& p = w.player();
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, -18}, [](AI& ai) {
    ai.shootRange = 1;
    ai.attackRange = 40;  // the pen stays in range all along
  });
  // Each engagement pass aims at the player's place: a player moved a little every frame shows
  // in which frame the pass ran (far off, so no turn aims in between).
  double lastSeen = -1;
  for (int frame = 0; frame < 600 && lastSeen < 0; ++frame) {
    const float x = 0.0001f * static_cast<float>(frame);
    p.transform().setPosition({x, 0.9f, 0});
    e.step();
    if (a.targetVisible && a.lastVisibleTargetPosition.x == x && now() > a.spawnTime + 1.5) lastSeen = now();
  }
  ASSERT_GT(lastSeen, 0) << "never engaged";
  p.transform().setPosition({12, 0.9f, 12});  // out of sight in the pen
  ASSERT_TRUE(w.stepUntil([&] { return !a.target; }, 8));
  EXPECT_GE(now() - lastSeen, 6.0 - kEps);
  EXPECT_LT(now() - lastSeen, 6.3 + kFrame + kEps);
  EXPECT_FALSE(a.heardPlayer);
  e.stepSeconds(0.35);
  EXPECT_LT(flatDistance(a.agent->destination(), a.startPosition), 0.5f) << "walking home";
  EXPECT_EQ(a.speedAmt, a.walkSpeed);
}

// For 6 s after a hit the passes use six times the template's range.
TEST_F(Timings, AHitWidensTheRangeSixfoldForSixSeconds) {
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, 0}, [](AI& ai) { ai.attackRange = 5; });
  e.stepSeconds(0.5);
  EXPECT_EQ(a.attackRangeAmt, 5);
  a.CharacterDamageComponent->ApplyDamage(1, {0, 0, 1}, {0, 0, -3}, nullptr, false, false, nullptr, 0);
  const double hurt = now();
  e.stepSeconds(0.4);
  EXPECT_EQ(a.attackRangeAmt, 30);
  w.stepUntil([&] { return now() >= hurt + 5.65; }, 6);
  EXPECT_EQ(a.attackRangeAmt, 30) << "the last pass before 6 s";
  w.stepUntil([&] { return now() >= hurt + 6.35; }, 1);
  EXPECT_EQ(a.attackRangeAmt, 5) << "the first pass after 6 s";
}

class TurnLength : public Timings, public ::testing::WithParamInterface<bool> {};

// A turn runs for 2 s, facing or not: one the player's order starts, and one the engagement starts
// towards a target within reach.
TEST_P(TurnLength, ATurnLastsTwoSeconds) {
  const bool ordered = GetParam();
  w.player(2, 3);
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {0, 0, 0}, [&](AI& ai) {
    ai.factionNum = ordered ? 1 : 2;
    ai.followOnUse = ordered;
    ai.shootRange = 5;
    ai.shootAngle = 0;  // turning only, no strike
  });
  if (ordered) {
    e.stepSeconds(0.5);
    a.CommandNPC();
  }
  ASSERT_TRUE(w.stepUntil([&] { return a.turning; }, 3));
  const double turned = now();
  w.stepUntil([&] { return now() >= turned + 1.95; }, 3);
  EXPECT_TRUE(a.turning);
  w.stepUntil([&] { return now() >= turned + 2.0 + kFrame + kEps; }, 1);
  EXPECT_FALSE(a.turning);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnLength, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "Ordered" : "Engaging"); });

}  // namespace
}  // namespace ql
