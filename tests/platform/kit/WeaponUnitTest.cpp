/*
 * Fires weapons at bodies, walls and empty air and checks what each shot does. A test places a
 * player, zombies and guns with the fixture's helpers, calls Fire, and reads the outcome from the
 * body's hit points, the ordered reports in hooks->calls and the counter shots->spent. Cadence,
 * reloads and fuses run on engine time, so nothing moves on until the test steps the engine.
 */
#include "KitFixture.h"
#include "platform/kit/GrenadeProjectile.h"

namespace ql {
namespace {

using WeaponTest = KitTest;

// Both shots hit the same body, so the second figure builds on the first: the head takes 40 of 100
// and leaves 60, the torso takes 20 and leaves 40. Each shot has a gun of its own, as no time
// passes between them.
TEST_F(WeaponTest, AHitScanShotThroughAZoneAppliesItsMultiplier) {
  player({0, 1, -20});
  zombie("Z", {0, 0, 10});
  // Level with the head, then with the torso, from 10 m.
  struct Case {
    float y;
    float expectHp;
  } cases[] = {{1.7f, 60.0f}, {1.0f, 40.0f}};
  WeaponUnit& head = gun({0, cases[0].y, 0}, {0, 0, 1});
  ASSERT_TRUE(head.Fire());
  auto* body = e.find("Z")->getComponent<BodyDamage>();
  EXPECT_FLOAT_EQ(body->hitPoints, cases[0].expectHp);
  WeaponUnit& torso = gun({0, cases[1].y, 0}, {0, 0, 1});
  ASSERT_TRUE(torso.Fire());
  EXPECT_FLOAT_EQ(body->hitPoints, cases[1].expectHp);
  EXPECT_EQ(hooks->count("killed Z"), 0);
}

TEST_F(WeaponTest, AKillingHeadShotCountsTheKillThenTheHeadshotOnce) {
  player({0, 1, -20});
  zombie("Z", {0, 0, 10}, 30);
  WeaponUnit& g = gun({0, 1.7f, 0}, {0, 0, 1});
  // No wait between shots, so the second one below can follow a single step later.
  g.fireRate = 0;
  ASSERT_TRUE(g.Fire());
  EXPECT_EQ(hooks->calls,
            (std::vector<std::string>{"hit Z", "killed Z", "headshot Head", "player hit Z head killed"}));
  e.step();
  ASSERT_TRUE(g.Fire());  // at the dead body: only the hit itself
  EXPECT_EQ(hooks->calls.back(), "hit Z");
  // The list above already held one of each, so a sum of 2 means the second shot added neither.
  EXPECT_EQ(hooks->count("killed Z") + hooks->count("headshot Head"), 2);
}

TEST_F(WeaponTest, NoHeadshotFromFifteenMetresOrByAnExplosion) {
  player({0, 1, -40});
  zombie("Far", {0, 0, 15}, 30);
  gun({0, 1.7f, 0}, {0, 0, 1}).Fire();
  EXPECT_EQ(hooks->count("killed Far"), 1);
  EXPECT_EQ(hooks->count("headshot Head"), 0);
  // The head zone is struck directly with 100 points against 30, so the body must die; the kill
  // count proves the blow landed before the missing headshot means anything.
  zombie("Blown", {30, 0, 0}, 30);
  e.find("Blown")->transform().find("Head")->gameObject().getComponent<HitZone>()->ApplyDamage(
      100, {0, 0, 1}, {30, 1.7f, -1}, &PlayerVitals::instance->gameObject(), true, true);
  EXPECT_EQ(hooks->count("killed Blown"), 1);
  EXPECT_EQ(hooks->count("headshot Head"), 0);
}

TEST_F(WeaponTest, AWallInFrontOfTheZombieTakesTheShot) {
  player({0, 1, -20});
  zombie("Z", {0, 0, 10});
  // The wall is 4 m high around y = 1, from -1 to 3, so it covers the line of fire at 1.7.
  make("Wall", {0, 1, 5}, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {4, 4, 0.2f}; });
  gun({0, 1.7f, 0}, {0, 0, 1}).Fire();
  EXPECT_FLOAT_EQ(e.find("Z")->getComponent<BodyDamage>()->hitPoints, 100.0f);
}

TEST_F(WeaponTest, FireHonoursTheWeaponsOwnCadence) {
  struct Case {
    float fireRate;
    int shotsInOneSecond;
  } cases[] = {{0.1f, 10}, {0.25f, 4}, {1.0f, 1}};
  for (const Case& c : cases) {
    WeaponUnit& g = gun({0, 0, 0}, {0, 0, 1});
    g.fireRate = c.fireRate;
    // Enough rounds that no reload interrupts the second being counted.
    g.bulletsLeft = g.bulletsPerClip = 100;
    // The counter runs on across the cases, so only its growth is compared.
    const int spentBefore = shots->spent;
    int fired = 0;
    // Fire comes before the step, so the first shot goes at time 0. At a rate of 0.25 the shots
    // fall at 0, 0.25, 0.5 and 0.75 s; the one due at 1.0 s is past the last frame.
    for (int f = 0; f < 60; ++f) {
      fired += g.Fire() ? 1 : 0;  // every frame, as auto-fire calls it
      e.step();
    }
    EXPECT_EQ(fired, c.shotsInOneSecond) << c.fireRate;
    EXPECT_EQ(shots->spent - spentBefore, c.shotsInOneSecond);
    EXPECT_EQ(g.bulletsLeft, 100 - c.shotsInOneSecond);
    e.destroy(g.gameObject());
  }
}

TEST_F(WeaponTest, AReloadRunsOnGameTimeAndFreezesWhilePaused) {
  WeaponUnit& g = gun({0, 0, 0}, {0, 0, 1});
  g.bulletsLeft = 1;
  g.bulletsPerClip = g.bulletsToReload = 14;
  g.reloadTime = 1.9f;
  ASSERT_TRUE(g.Fire());  // the last bullet: the reload starts by itself
  EXPECT_EQ(g.bulletsLeft, 0);
  EXPECT_TRUE(g.reloading);
  e.stepSeconds(1.0);
  e.setTimeScale(0);
  e.stepFrames(600);
  EXPECT_TRUE(g.reloading);
  EXPECT_FALSE(g.Fire());
  e.setTimeScale(1);
  // 1.0 + 0.8 = 1.8 s of game time is still short of 1.9; the next 0.15 s passes it. The 600
  // paused frames count for nothing.
  e.stepSeconds(0.8);
  EXPECT_TRUE(g.reloading);
  e.stepSeconds(0.15);
  EXPECT_FALSE(g.reloading);
  EXPECT_EQ(g.bulletsLeft, 14);
}

TEST_F(WeaponTest, AGrenadeHurtsBodiesAndThePlayerInsideItsBlastRadiusOnly) {
  PlayerVitals& p = player({0, 1, 0});
  make("Ground", {0, -0.5f, 0}, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {100, 1, 100}; });
  zombie("Near", {3, 0, 20}, 500);
  zombie("Far", {-8, 0, 20}, 500);
  WeaponUnit& g = gun({0, 1.8f, 0}, {0, 0, 1});
  g.isgrenade = true;
  // Thrown weapons here draw on ammo rather than a clip, hence the check that it drops from 2 to
  // 1.
  g.doReload = false;
  g.ammo = 2;
  g.throwSpeed = 0;  // drops at the player's feet... then sent below by hand
  g.fuseTime = 1.0f;
  g.blastRadius = 6;
  g.blastDamage = 300;
  ASSERT_TRUE(g.Fire());
  EXPECT_EQ(g.ammo, 1);
  EXPECT_EQ(shots->spent, 1);
  auto* nade = e.findObjectOfType<GrenadeProjectile>();
  ASSERT_NE(nade, nullptr);
  // Near is then 3 m from the grenade, inside the 6 m radius, and Far is 8 m away, outside it.
  nade->transform().setPosition({0, 0.1f, 20});  // it lands among the zombies
  nade->velocity = {};
  e.stepSeconds(1.1);
  EXPECT_TRUE(nade->exploded);
  EXPECT_LT(e.find("Near")->getComponent<BodyDamage>()->hitPoints, 500.0f);
  EXPECT_FLOAT_EQ(e.find("Far")->getComponent<BodyDamage>()->hitPoints, 500.0f);
  EXPECT_FLOAT_EQ(p.hitPoints, 200.0f);  // 20 m away
  // Only 2 m from the player, to show that the 200 points left above were due to distance and not
  // to immunity.
  GrenadeProjectile::blast(e, {0, 1, 2}, 6, 300, 1, nullptr);
  EXPECT_LT(p.hitPoints, 200.0f);
  // An explosion kill is not a headshot, and the blast went to the bodies, not their zones.
  EXPECT_EQ(hooks->count("headshot Head"), 0);
}

}  // namespace
}  // namespace ql
