/*
 * Covers what happens to the player under damage, what the use key does to agents, and how the
 * roster picks a target for an agent. Damage goes straight into the vitals, and death is counted
 * through the recording hooks. Use presses go through the input state and need an engine step to
 * be acted on. What a press reaches depends on the direction of the camera eye, 1.8 m above the
 * ground when the player is placed at height 1.
 */
#include "KitFixture.h"

namespace ql {
namespace {

using PlayerVitalsTest = KitTest;

TEST_F(PlayerVitalsTest, ThePlayerDiesExactlyOnce) {
  PlayerVitals& p = player();
  // The player starts with 200 hit points, so 150 leaves 50.
  p.ApplyDamage(150, nullptr, true);
  EXPECT_FLOAT_EQ(p.hitPoints, 50);
  EXPECT_FALSE(p.dead);
  p.ApplyDamage(50.5f, nullptr, true);  // leaves -0.5: below 1
  EXPECT_EQ(hooks->count("player died"), 1);
  EXPECT_TRUE(p.dead);  // the "Die" message reached the object
  EXPECT_FALSE(e.find("Player")->getComponent<PlayerWalker>()->enabled());
  EXPECT_FLOAT_EQ(p.hitPoints, 0);
  // Damage after death must neither report a second death nor push the hit points below zero.
  for (int i = 0; i < 3; ++i) p.ApplyDamage(30, nullptr, false);
  EXPECT_EQ(hooks->count("player died"), 1);
  EXPECT_FLOAT_EQ(p.hitPoints, 0);
}

TEST_F(PlayerVitalsTest, DeathAtJustUnderOneHitPointAndHpUnderZeroKept) {
  struct Case {
    float start, damage;
    bool showUnderZero;
    bool dies;
    float after;
  } cases[] = {
      {10, 9, false, false, 1},    // exactly 1 left: alive
      {10, 9.5f, false, true, 0},  // 0.5 left: dead, shown as 0
      {10, 30, true, true, -20},   // kept below zero when asked
  };
  for (const Case& c : cases) {
    // The hooks are shared by all cases, so an earlier death would otherwise be counted again.
    hooks->calls.clear();
    // Vitals alone, without a walker or a camera: taking damage and dying must work on such an
    // object too.
    GameObject& g = make("P", {}, [](GameObject& o) { o.addComponent<PlayerVitals>(); });
    auto* v = g.getComponent<PlayerVitals>();
    v->hitPoints = c.start;
    v->showHpUnderZero = c.showUnderZero;
    v->ApplyDamage(c.damage, nullptr, false);
    EXPECT_EQ(hooks->count("player died"), c.dies ? 1 : 0) << c.damage;
    EXPECT_FLOAT_EQ(v->hitPoints, c.after) << c.damage;
    e.destroy(g);
    e.step();
  }
}

TEST_F(PlayerVitalsTest, BlockingSoftensMeleeAndGodModeTakesNothing) {
  PlayerVitals& p = player();
  p.blockState = true;
  p.ApplyDamage(40, nullptr, true);
  // Blocking lets a quarter of a melee hit through: 40 costs 10, from 200 to 190. The next hit is
  // not melee, so the full 40 goes through although the block is still up.
  EXPECT_FLOAT_EQ(p.hitPoints, 190);
  p.ApplyDamage(40, nullptr, false);
  EXPECT_FLOAT_EQ(p.hitPoints, 150);
  EXPECT_GT(p.painFadeAmt, 0.9f);
  p.invulnerable = true;
  p.ApplyDamage(1000, nullptr, false);
  EXPECT_FLOAT_EQ(p.hitPoints, 150);
}

TEST_F(PlayerVitalsTest, WakingSetsTheTimeScaleToOne) {
  // Starts from a stopped clock, so the 1 can only come from the player waking. No step is needed,
  // as make wakes the object when it activates it.
  e.setTimeScale(0);
  player();
  EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
}

class UseActionTest : public KitTest {
 protected:
  UseActionTest() {
    // A box 1 m thick centred at -0.5, so its top lies at height 0.
    make("Ground", {0, -0.5f, 0}, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {200, 1, 200}; });
    make("NPC Manager", {}, [](GameObject& g) { g.addComponent<NpcRoster>(); });
    roster = e.find("NPC Manager")->getComponent<NpcRoster>();
  }
  TestAgent& friendAt(const std::string& name, Vec3 pos) {
    TestAgent& a = zombie(name, pos);
    a.factionNum = 1;
    a.followOnUse = true;
    // Agents from zombie() are not put on the roster by that helper, so this is done by hand.
    roster->Register(a);
    return a;
  }
  void press(PlayerVitals& p) {
    p.getComponent<InputState>()->usePress = true;
    e.step();
    // Released after a single step, so that one press is not acted on again in the next.
    p.getComponent<InputState>()->usePress = false;
  }
  NpcRoster* roster = nullptr;
};

TEST_F(UseActionTest, UsingAFriendWithinReachCommandsIt) {
  PlayerVitals& p = player({0, 1, 0});
  TestAgent& near = friendAt("Buddy", {0, 0, 2});  // its torso 1.8 m from the eye
  // The look drops 0.6 m per metre: at the torso's front face, 1.8 m ahead, it has come from 1.8 m
  // down to 0.72 m, inside the torso's 0.6 to 1.4 m.
  p.cameraObj->transform().setRotation(Quat::lookRotation({0, -0.6f, 1}));
  press(p);
  EXPECT_EQ(near.commands, 1);
  near.followOnUse = false;  // no longer takes orders
  press(p);
  EXPECT_EQ(near.commands, 1);
}

TEST_F(UseActionTest, UsingTheGroundSendsTheFollowersThere) {
  PlayerVitals& p = player({0, 1, 0});
  TestAgent& follower = friendAt("Follower", {-20, 0, 0});
  follower.followPlayer = true;
  follower.moveToFx1 = "move_out";
  TestAgent& led = friendAt("Led", {20, 0, 0});
  led.followPlayer = true;
  // Each of the others fails a different condition: this one leads the player, the idle one does
  // not follow, and the enemy follows but belongs to faction 2.
  led.leadPlayer = true;
  TestAgent& idle = friendAt("Idle", {30, 0, 0});
  TestAgent& enemy = zombie("Enemy", {-30, 0, 0});
  enemy.followPlayer = true;
  roster->Register(enemy);
  // From an eye at 1.8 m, falling 1.8 m over 10 m meets the ground at z = 10. The agents stand
  // well off to the sides, so none is in the line of sight.
  p.cameraObj->transform().setRotation(Quat::lookRotation({0, -1.8f, 10}));  // ground ~10 m ahead
  press(p);
  ASSERT_EQ(follower.orders.size(), 1u);
  EXPECT_NEAR(follower.orders[0].first.z, 10.0f, 0.5f);
  EXPECT_TRUE(follower.orders[0].second);  // running
  // Being sent somewhere ends the following, so a second press on the ground would not move this
  // agent.
  EXPECT_FALSE(follower.followPlayer);
  EXPECT_TRUE(led.orders.empty());
  EXPECT_TRUE(idle.orders.empty());
  EXPECT_TRUE(enemy.orders.empty());
  EXPECT_EQ(follower.commands + led.commands, 0);
}

TEST_F(UseActionTest, FindClosestTargetPrefersTheNearerOfPlayerAndHostileAgent) {
  PlayerVitals& p = player({0, 1, 0});
  TestAgent& asker = zombie("Asker", {10, 0, 0});
  // At 2 m it is the closest of all to the asker, so choosing by distance alone would fail every
  // case.
  TestAgent& ally = zombie("Ally", {12, 0, 0});    // same faction: never a target
  TestAgent& other = zombie("Other", {25, 0, 0});  // 15 m from the asker; the player ~10 m
  other.factionNum = 3;
  for (TestAgent* a : {&asker, &ally, &other}) roster->Register(*a);
  // Crouching and lying down shorten the range only for the player; other agents are still
  // measured against the full range.
  struct Case {
    bool crouched, prone;
    float range;
    const char* expect;
  } cases[] = {
      {false, false, 30, "Player"},  // the player is nearer than the hostile agent
      {false, false, 5, nullptr},    // nobody within 5 m
      {true, false, 30, "Player"},   // crouching: 30 x 0.4 = 12 m still reaches 10 m
      {true, false, 20, "Other"},    // 20 x 0.4 = 8 m does not; the agent at 15 m is within 20
      {false, true, 30, "Other"},    // prone: 30 x 0.4 x 0.75 = 9 m
  };
  for (const Case& c : cases) {
    // Without this, the case that expects nobody would still see the target of the case before.
    asker.target.reset();
    p.getComponent<PlayerWalker>()->crouched = c.crouched;
    p.getComponent<PlayerWalker>()->prone = c.prone;
    roster->FindClosestTarget(&asker.gameObject(), &asker, asker.transform().position(), c.range, 2);
    GameObject* t = asker.target.get();
    if (!c.expect) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, c.expect);
  }
  (void)ally;
}

}  // namespace
}  // namespace ql
