// Orders: following the player, follow-or-stay on use with its half-second guard and the joke,
// moves to a position alone and as a group, and a change of side.
#include "AiWorld.h"

namespace ql {
namespace {

using namespace aitest;

// Gives orders to agents and checks how they carry them out as the engine steps. Each test places
// the player itself and then adds agents, mostly friends built by friendAt. Orders arrive as
// direct calls on the agent or, for a group, through the roster, and the results are read back
// from the agent's follow flag, speed, home position and navigation goal. The joke and go-to
// suites derive from this fixture to run the same world with a table of cases.
class Commands : public ::testing::Test {
 protected:
  Commands() {
    w.floor();
    w.roster();
  }
  // A friend is the usual test agent with faction 1 in place of 2, open to orders. The extra
  // settings run last, so a test can overrule these defaults, as the one with followOnUse off
  // does.
  AI& friendAt(Vec3 pos, const std::function<void(AI&)>& more = {}) {
    return w.agent("Friend", pos, [&](AI& ai) {
      ai.factionNum = 1;
      ai.followOnUse = true;
      if (more) more(ai);
    });
  }
  Engine e;
  AiWorld w{e};
};

TEST_F(Commands, AFollowerRunsWhenFarKeepsRunningTwoSecondsThenWalksAndStandsWhenClose) {
  PlayerVitals& p = w.player(0, 10);
  e.stepSeconds(1.1);
  AI& a = friendAt({0, 0, 0}, [](AI& ai) { ai.followPlayer = true; });
  // Places the player relative to the agent, at standing height. Called before each step it keeps
  // the gap constant although the agent moves.
  auto keepPlayerAt = [&](float metres) {
    p.transform().setPosition(a.transform().position() + Vec3{0, 0.9f, metres});
  };
  e.stepSeconds(0.35);
  EXPECT_EQ(a.speedAmt, a.runSpeed) << "farther than twice the arrival radius";
  // The player is still far at this point and is put at 4 m before the next step, so this stays
  // the last moment the agent was far. The two loops then check on either side of the 2 s limit,
  // at 1.8 s and 2.5 s.
  const float ranAt = a.lastRunTime;
  EXPECT_GT(ranAt, 0);
  // Between one and two arrival radii: the run goes on until 2 s after it was last far.
  while (a.now() < ranAt + 1.8f) {
    keepPlayerAt(4);
    e.step();
  }
  EXPECT_EQ(a.speedAmt, a.runSpeed);
  while (a.now() < ranAt + 2.5f) {
    keepPlayerAt(4);
    e.step();
  }
  EXPECT_EQ(a.speedAmt, a.walkSpeed);
  keepPlayerAt(1);
  e.stepSeconds(0.35);
  EXPECT_EQ(a.speedAmt, 0);
}

// A follower runs beyond twice the arrival radius (2.5 m), walks (once 2 s past its last run)
// between once and twice it, and stands within it.
TEST_F(Commands, AFollowersPaceDependsOnItsDistanceToThePlayer) {
  // The distances lie 0.2 or 0.3 m to either side of the limits at 2.5 m and 5 m. In 0.35 s at
  // 0.01 m/s an agent covers about 0.004 m, far too little to cross one.
  struct Case {
    float metres;
    int pace;  // 2 run, 1 walk, 0 stand
  } cases[] = {{5.3f, 2}, {4.7f, 1}, {2.7f, 1}, {2.3f, 0}};
  PlayerVitals& p = w.player(0, 10);
  e.stepSeconds(2.1);  // past 2 s after the (never made) last run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    p.transform().setPosition({0, 0.9f, c.metres});
    // Each case needs a fresh agent: one that had just run in the 5.3 m case would go on running
    // at 4.7 m until its 2 s were over.
    AI& a = friendAt({0, 0, 0}, [](AI& ai) {
      ai.followPlayer = true;
      ai.runSpeed = 0.01f;  // it hardly moves, so the distance stays as set
      ai.walkSpeed = 0.005f;
    });
    e.stepSeconds(0.35);
    const float want[] = {0, a.walkSpeed, a.runSpeed};
    EXPECT_EQ(a.speedAmt, want[c.pace]);
    // The step after the destroy clears the old agent away before the next one is placed on the
    // same spot.
    e.destroy(a.gameObject());
    e.step();
  }
}

TEST_F(Commands, UseTogglesFollowOncePerHalfSecondAndAStayMakesAHome) {
  w.player(0, 3);
  e.stepSeconds(1.1);
  AI& a = friendAt({0, 0, 0});
  a.CommandNPC();
  EXPECT_TRUE(a.followPlayer);
  e.stepSeconds(0.45);
  a.CommandNPC();  // too soon: no second toggle
  EXPECT_TRUE(a.followPlayer);
  // Moves it off its spawn point, so that the home made by the stay order can be told from the one
  // it started with.
  a.transform().setPosition({2, 0, 1});
  e.stepSeconds(0.1);  // 0.55 s after the order that counted
  const Vec3 here = a.transform().position();
  // This press comes 0.55 s after the first but only 0.1 s after the ignored one, so an ignored
  // press must not restart the guard time.
  a.CommandNPC();
  EXPECT_FALSE(a.followPlayer);
  EXPECT_EQ(a.startPosition, here);
  e.stepSeconds(0.6);
  a.CommandNPC();
  EXPECT_TRUE(a.followPlayer);
  EXPECT_EQ(a.startPosition, here) << "following leaves the home alone";
}

TEST_F(Commands, OnlyAFriendThatMayBeOrderedObeys) {
  w.player(0, 3);
  e.stepSeconds(1.1);
  // Each of the two lacks one condition: the enemy may be ordered but is of faction 2, the friend
  // is of faction 1 but takes no orders.
  AI& enemy = w.agent("Enemy", {3, 0, 0}, [](AI& ai) { ai.followOnUse = true; });
  AI& aloof = friendAt({-3, 0, 0}, [](AI& ai) { ai.followOnUse = false; });
  enemy.CommandNPC();
  aloof.CommandNPC();
  EXPECT_FALSE(enemy.followPlayer);
  EXPECT_FALSE(aloof.followPlayer);
}

struct JokeCase {
  const char* name;
  int quickPresses;
  bool slowPressBefore;  // one press, then a pause longer than 0.5 s
  bool joke;
};

class Joke : public Commands, public ::testing::WithParamInterface<JokeCase> {};

TEST_P(Joke, PlaysOnThePressAfterJokeActivateQuickOnes) {
  const JokeCase& c = GetParam();
  w.player(0, 3);
  e.stepSeconds(1.1);
  AI& a = friendAt({0, 0, 0}, [](AI& ai) { ai.jokeFx = "zombie_taunt_1"; });
  // A negative start value cannot be mistaken for the time of a joke, so any change from it means
  // that one was played.
  ASSERT_LT(a.jokePlaying, 0);
  const float before = a.jokePlaying;
  if (c.slowPressBefore) {
    a.CommandNPC();
    e.stepSeconds(0.7);
  }
  for (int i = 0; i < c.quickPresses; ++i) {
    a.CommandNPC();
    // Presses come 0.2 s apart, inside the half second. No step follows the last one, so the
    // joke's time can be compared with the current time below.
    if (i + 1 < c.quickPresses) {
      EXPECT_EQ(a.jokePlaying, before) << "press " << i + 1;
      e.stepSeconds(0.2);
    }
  }
  EXPECT_EQ(a.jokePlaying != before, c.joke);
  if (c.joke) {
    EXPECT_FLOAT_EQ(a.jokePlaying, a.now());
    EXPECT_EQ(a.jokeCount, 0);
  }
}

// The cases sit on both sides of the limit: 33 quick presses do nothing and the 34th plays. After
// a slow press and a pause it takes one more, so 34 fail and 35 succeed.
INSTANTIATE_TEST_SUITE_P(Cases, Joke,
                         ::testing::Values(JokeCase{"ThirtyFourthQuickPress", 34, false, true},
                                           JokeCase{"ThirtyThreeAreNotEnough", 33, false, false},
                                           JokeCase{"APauseStartsTheCountAfresh", 34, true, false},
                                           JokeCase{"APauseThenThirtyFiveQuickPresses", 35, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct GoCase {
  const char* name;
  bool run;
};

class GoTo : public Commands, public ::testing::WithParamInterface<GoCase> {};

TEST_P(GoTo, AGuardGoesToItsNewHomeWalkingOrRunning) {
  const GoCase& c = GetParam();
  w.player(0, -10);
  e.stepSeconds(1.1);
  AI& a = friendAt({0, 0, 0});
  const Vec3 goal{8, 0, 4};
  a.GoToPosition(goal, c.run);
  // Checked before any step, so the call itself sets both flags; orderedMove is set for a running
  // order and not for a walking one.
  EXPECT_TRUE(a.cancelRotate);
  EXPECT_EQ(a.orderedMove, c.run);
  e.stepSeconds(0.35);
  EXPECT_EQ(a.speedAmt, c.run ? a.runSpeed : a.walkSpeed);
  EXPECT_LT(flatDistance(a.agent->destination(), goal), 0.3f);
  // The goal is about 8.9 m away, which takes 6 s at the walking speed of 1.5 m/s, so both cases
  // have time to arrive.
  e.stepSeconds(12);
  EXPECT_LT(flatDistance(a.transform().position(), goal), a.pickNextDestDist);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoTo, ::testing::Values(GoCase{"Walking", false}, GoCase{"Running", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Commands, AGroupMoveSendsTheFollowersAndTheyNoLongerFollow) {
  PlayerVitals& p = w.player(0, 0);
  e.stepSeconds(1.1);
  AI& f1 = friendAt({-3, 0, 0}, [](AI& ai) { ai.followPlayer = true; });
  AI& f2 = friendAt({3, 0, 0}, [](AI& ai) { ai.followPlayer = true; });
  // This one follows too but also has leadPlayer set, which makes the group move pass it over.
  AI& led = friendAt({0, 0, 3}, [](AI& ai) {
    ai.followPlayer = true;
    ai.leadPlayer = true;
  });
  e.stepSeconds(0.5);
  const Vec3 spot{10, 0, 10};
  w.roster().MoveFolowingNpcs(spot);
  for (AI* f : {&f1, &f2}) {
    EXPECT_FALSE(f->followPlayer);
    EXPECT_TRUE(f->orderedMove);
    EXPECT_EQ(f->startPosition, spot);
  }
  EXPECT_TRUE(led.followPlayer);
  e.stepSeconds(6);
  // The player ends up about 31 m from the spot, so an agent still following him could not stay
  // near it. The 3.5 m below leaves room for two agents sent to the same point.
  p.transform().setPosition({-12, 0.9f, -12});  // walking off: they stay
  e.stepSeconds(8);
  for (AI* f : {&f1, &f2})
    EXPECT_LT(flatDistance(f->transform().position(), spot), 3.5f) << f->gameObject().name;
  EXPECT_LT(flatDistance(led.transform().position(), {-12, 0, -12}), 6.0f) << "the led one still follows";
}

TEST_F(Commands, ChangingAHuntersFactionDropsItsTargetAndEndsTheHunt) {
  PlayerVitals& p = w.player(0, 0);
  e.stepSeconds(1.1);
  AI& a = w.agent("Z", {-10, 0, -10}, [](AI& ai) { ai.huntPlayer = true; });
  e.stepSeconds(1);
  ASSERT_EQ(a.target.get(), &p.gameObject());
  a.ChangeFaction(1);
  EXPECT_FALSE(a.target);
  EXPECT_EQ(a.factionNum, 1);
  // Lets the agent settle before its goal is noted. The player then moves away, and a hunt still
  // going on would show as a changed destination.
  e.stepSeconds(0.5);
  const Vec3 lastGoal = a.agent->destination();
  p.transform().setPosition({12, 0.9f, 12});
  e.stepSeconds(3);
  EXPECT_FALSE(a.target) << "nobody looks for a new one";
  EXPECT_LT(flatDistance(a.agent->destination(), lastGoal), 0.5f) << "inert: no new orders";
  EXPECT_GT(flatDistance(a.transform().position(), {12, 0, 12}), 10.0f);
}

}  // namespace
}  // namespace ql
