// The level's damage hooks: kills and head shots reach the tally once, the cash pop-up on the
// 5th and 25th kill, the hit reaction, the wounded zombie, and the player's death failing the
// level once.
#include <set>

#include "LevelScene.h"
#include "game/ai/AiWorld.h"
#include "game/level/LevelDamageHooks.h"
#include "platform/physics/Rigidbody.h"

namespace ql {
namespace {

using namespace test;

// A zombie body with an agent (held idle) and a head zone, standing at `pos`.
BodyDamage& zombie(Engine& e, Vec3 pos, float hp) {
  GameObject& z = e.createObject("Zombie");
  // Kept inactive until the agent, body and head zone are all in place, so none of them wakes up
  // half configured.
  z.setActive(false);
  z.transform().setPosition(pos);
  z.addComponent<AI>()->spawned = true;  // no mesh here: never started
  z.addComponent<BodyDamage>()->hitPoints = hp;
  GameObject& head = e.createObject("Head", &z);
  // The head sits 1.6 above the body's origin; shots meant for it must be measured from that
  // height.
  head.transform().setPosition(pos + Vec3{0, 1.6f, 0});
  auto* h = head.addComponent<HitZone>();
  h->headShot = "headshot";
  // A shot of 50 to the head counts as 125, enough to kill a body with 100 hit points but not one
  // with 500.
  h->damageMultiplier = 2.5f;
  z.setActive(true);
  return *z.getComponent<BodyDamage>();
}

PlayerVitals& shooter(Engine& e) {
  GameObject& p = e.createObject("Player");
  return *p.addComponent<PlayerVitals>();
}

TEST(DamageHooks, AGameManagerInstallsTheLevelHooks) {
  LevelScene s;
  // The cast yields null both when no hooks are registered and when they are of another type, so
  // one check covers the two.
  EXPECT_NE(dynamic_cast<LevelDamageHooks*>(s.e.service<DamageHooks>()), nullptr);
}

TEST(DamageHooks, TheCashPopUpShowsOnTheFifthAndTwentyFifthKillOnly) {
  LevelOptions o;
  o.level = 29;  // a target of 32: the level does not end on the way
  LevelScene s(o);
  std::vector<int> popUps;
  // Runs one kill past the 25th, so a pop-up that kept showing from then on would be noticed.
  for (int kill = 1; kill <= 26; ++kill) {
    // Pop-ups are copied under the anchor, so a changed child count marks one. The count is taken
    // afresh before every kill, which keeps the check independent of how many earlier copies
    // remain.
    const int before = s.cashAnchor->transform().childCount();
    // 20 damage against 10 hit points kills with a single call. No player is named as the source,
    // yet the kill still counts.
    zombie(s.e, {0, 0, 5}, 10).ApplyDamage(20, {}, {}, nullptr, false, false, nullptr, 1);
    if (s.cashAnchor->transform().childCount() != before) popUps.push_back(kill);
  }
  EXPECT_EQ(s.gm->killcount, 26);
  EXPECT_EQ(popUps, (std::vector<int>{5, 25}));
}

struct HeadshotCase {
  const char* name;
  float distance;
  bool explosion;
  int headshots;
};

// Runs the same two shots for each case, varying only the distance and whether the damage comes
// from an explosion.
class Headshot : public ::testing::TestWithParam<HeadshotCase> {};

TEST_P(Headshot, AKillingHeadShotCountsOnceAfterItsKill) {
  const HeadshotCase& c = GetParam();
  LevelOptions o;
  o.level = 29;
  LevelScene s(o);
  PlayerVitals& p = shooter(s.e);
  BodyDamage& body = zombie(s.e, {0, 0, 0}, 100);
  HitZone& head = *body.gameObject().transform().find("Head")->gameObject().getComponent<HitZone>();
  // Placed straight back along z from the head, so the distance to the head is the case's own
  // number. The limit is exclusive: 14.9 counts as a head shot and 15 does not.
  const Vec3 from = head.transform().position() + Vec3{0, 0, -c.distance};
  head.ApplyDamage(50, {0, 0, 1}, from, &p.gameObject(), true, c.explosion);
  // The tally is read without stepping a frame, so the kill and the head shot must both be counted
  // inside the damage call.
  EXPECT_EQ(s.gm->killcount, 1);
  EXPECT_EQ(s.gm->headshot, c.headshots);
  EXPECT_EQ(s.headshotAnchor->transform().childCount(), c.headshots) << "the headshot pop-up";
  // A second shot at the dead body counts nothing, but still sets the hit reaction.
  s.e.stepSeconds(0.6);
  // The first shot raised this flag too; it has to be down again, or the check after the second
  // shot would pass on the old value.
  ASSERT_FALSE(body.Applaydamage);
  head.ApplyDamage(50, {0, 0, 1}, from, &p.gameObject(), true, c.explosion);
  EXPECT_TRUE(body.Applaydamage);
  EXPECT_EQ(s.gm->killcount, 1);
  EXPECT_EQ(s.gm->headshot, c.headshots);
}

INSTANTIATE_TEST_SUITE_P(Cases, Headshot,
                         ::testing::Values(HeadshotCase{"Close", 5, false, 1},
                                           HeadshotCase{"JustInsideFifteen", 14.9f, false, 1},
                                           HeadshotCase{"FifteenAway", 15, false, 0},
                                           HeadshotCase{"ByExplosion", 5, true, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DamageHooks, APlayerShotThatDoesNotKillIsNoHeadshot) {
  LevelScene s;
  PlayerVitals& p = shooter(s.e);
  BodyDamage& body = zombie(s.e, {0, 0, 0}, 500);
  HitZone& head = *body.gameObject().transform().find("Head")->gameObject().getComponent<HitZone>();
  // The shot comes from 3 away and is no explosion, so the missing kill is the one thing that
  // keeps it from counting: 125 damage leaves 375 of 500.
  head.ApplyDamage(50, {0, 0, 1}, {0, 1.6f, -3}, &p.gameObject(), true, false);
  EXPECT_EQ(s.gm->killcount, 0);
  EXPECT_EQ(s.gm->headshot, 0);
}

class Wounded : public ::testing::Test {
 protected:
  Wounded() {
    w.floor();
    w.roster();
    w.player(0, 18);
    s.e.stepSeconds(1.1);
  }
  // Must stay declared before `w`, which is built from this scene's engine. Members are created in
  // declaration order and destroyed in reverse, so the engine also outlives the world built on it.
  LevelScene s;
  aitest::AiWorld w{s.e, "wounded"};
};

TEST_F(Wounded, AHitStopsTheZombieForHalfASecond) {
  AI& a = w.agent("Z", {0, 0, -18}, [](AI& ai) { ai.huntPlayer = true; });
  BodyDamage& body = *a.CharacterDamageComponent;
  // Lets the zombie get moving first; one that had never set off would pass the standing-still
  // check for the wrong reason.
  s.e.stepSeconds(1);
  body.ApplyDamage(10, {}, {}, nullptr, false, false, nullptr, 1);
  s.e.step();
  EXPECT_FALSE(a.agent->enabled());
  EXPECT_TRUE(a.AnimatorComponent->GetBool("IsHIt"));
  const Vec3 stopped = a.transform().position();
  s.e.stepSeconds(0.4);
  EXPECT_LT(distance(a.transform().position(), stopped), 0.01f);
  // Together with the frame and the 0.4 s above this makes a little over 0.6 s since the hit, past
  // the half second of the reaction.
  s.e.stepSeconds(0.2);
  EXPECT_TRUE(a.agent->enabled());
  EXPECT_FALSE(a.AnimatorComponent->GetBool("IsHIt"));
}

// A death with a ragdoll to show it sets the animator's "IsDead"; a plain one has nothing to show.
TEST_F(Wounded, ARagdollDeathSetsIsDead) {
  for (bool ragdoll : {true, false}) {
    SCOPED_TRACE(ragdoll ? "ragdoll" : "plain");
    AI& a = w.agent("Z", {ragdoll ? -3.0f : 3.0f, 0, -10});
    BodyDamage& body = *a.CharacterDamageComponent;
    // Rigid bodies in this list are what makes the death a ragdoll one; the plain zombie keeps the
    // list as it was created and dies all the same.
    if (ragdoll)
      for (const char* part : {"Hips", "Chest"})
        body.bodies.emplace_back(s.e.createObject(part, &a.gameObject()).addComponent<Rigidbody>());
    body.ApplyDamage(500, {}, {}, nullptr, false, false, nullptr, 1);
    EXPECT_TRUE(body.dead);
    EXPECT_EQ(a.AnimatorComponent->GetBool("IsDead"), ragdoll);
  }
}

struct WoundCase {
  const char* name;
  float hitPointsLeft;
  bool wounded;
};

// Takes the scene and world from Wounded and adds only the parameter interface, because
// TestWithParam would bring in a second Test base.
class WoundedAt : public Wounded, public ::testing::WithParamInterface<WoundCase> {};

TEST_P(WoundedAt, SeventyHitPointsOrFewerCrawlsAndRunsAtTwoForGood) {
  const WoundCase& c = GetParam();
  AI& a = w.agent("Z", {0, 0, -18}, [](AI& ai) {
    ai.huntPlayer = true;
    ai.runSpeed = 5;
  });
  BodyDamage& body = *a.CharacterDamageComponent;
  s.e.stepSeconds(0.5);
  // The damage is worked out from the current hit points, so the body ends at exactly the case's
  // value however many it started with. 70 is the last value that counts as wounded; 71 does not.
  body.ApplyDamage(body.hitPoints - c.hitPointsLeft, {}, {}, nullptr, false, false, nullptr, 1);
  s.e.stepSeconds(0.6);  // past the hit reaction
  const Vec3 from = a.transform().position();
  s.e.stepSeconds(2);
  // Average ground speed over the two seconds: 4 units covered gives 2.0. A wounded zombie must
  // land between 1.65 and 2.35, while an unhurt one with a run speed of 5 must beat 4.
  const float speed = aitest::flatDistance(a.transform().position(), from) / 2.0f;
  EXPECT_EQ(a.AnimatorComponent->GetBool("IsCrowled"), c.wounded);
  EXPECT_EQ(a.AnimatorComponent->GetBool("IsRuning"), c.wounded);
  if (c.wounded) {
    EXPECT_FLOAT_EQ(a.agent->speed, 2.0f);
    EXPECT_NEAR(speed, 2.0f, 0.35f);
  } else {
    EXPECT_GT(speed, 4.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WoundedAt,
                         ::testing::Values(WoundCase{"SeventyOne", 71, false}, WoundCase{"Seventy", 70, true},
                                           WoundCase{"Ten", 10, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DamageHooks, ThePlayersDeathFailsTheLevelOnceAndPaysOnce) {
  LevelScene s;
  // Written straight into the tally to give the payout a known value without staging any kills.
  s.gm->killcount = 3;
  s.gm->headshot = 1;
  GameObject& p = s.e.createObject("Player");
  auto* v = p.addComponent<PlayerVitals>();
  const int coins = s.wallet->GetCoins();
  // 150 leaves the player alive; the 60 that follows brings the total to 210 and is the fatal hit.
  v->ApplyDamage(150, nullptr, true);
  EXPECT_EQ(s.e.log().count("levelfail"), 0);
  v->ApplyDamage(60, nullptr, true);
  EXPECT_EQ(s.e.log().count("levelfail"), 1);
  EXPECT_TRUE(s.ui->isfail);
  EXPECT_TRUE(s.fail->activeSelf());
  EXPECT_EQ(s.wallet->GetCoins(), coins + 11);  // 2 x 3 kills + 5 x 1 headshot
  // Both calls hit a player who is already dead, the second with different flags. Neither may log
  // the failure or pay again.
  v->ApplyDamage(60, nullptr, true);
  v->ApplyDamage(60, nullptr, false, true);
  EXPECT_EQ(s.e.log().count("levelfail"), 1);
  EXPECT_EQ(s.wallet->GetCoins(), coins + 11);  // 2 x 3 kills + 5 x 1 headshot
  // A failed level is not passed, so the stored level stays at 4.
  EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), 4);
}

}  // namespace
}  // namespace ql
