/*
 * Checks the on-screen arrows that point a player at his attackers, using a small scene built in
 * code. The tests raise an indicator through the static calls of DISystem, step the engine, and
 * read the copies that appear under the holder: how many there are, how opaque and how far turned.
 * Timed checks count game time from the raise, so they sit a little before and a little after the
 * moment a change is due. The last tests cover the check for what is on screen and the component
 * that raises indicators from a ray.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/DISystem.h"
#include "game/level/DamageIndicator.h"
#include "game/level/TestIndicatorRegister.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace ql::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A player with its camera at the origin facing +z, a HUD holder, and an indicator template that
// starts transparent.
struct IndicatorScene {
  Engine e;
  GameObject* player;
  Camera* camera;
  GameObject* holder;
  DISystem* system;
  DamageIndicator* prefab;

  // Passing false leaves the CanvasGroup off the template, for the test of what the system does
  // when there is none to copy.
  explicit IndicatorScene(bool prefabHasFader = true) {
    player = &e.createObject("Player");
    player->tag = "Player";
    camera = player->addComponent<Camera>();
    auto& templates = e.createObject("Templates");
    // The template stays under an inactive parent, so it never runs itself; only its copies under
    // the holder do.
    templates.setActive(false);
    auto& indicator = e.createObject("Indicator", &templates);
    prefab = indicator.addComponent<DamageIndicator>();
    if (prefabHasFader) indicator.addComponent<CanvasGroup>()->alpha = 0;
    auto& hud = e.createObject("HUD");
    // Kept asleep until the template, holder, camera and player are assigned, so the system never
    // wakes half wired.
    hud.setActive(false);
    holder = &e.createObject("Holder", &hud);
    holder->addComponent<RectTransform>();
    system = hud.addComponent<DISystem>();
    system->indicatorPrefab = Ref<DamageIndicator>(prefab);
    system->holder = Ref<GameObject>(holder);
    system->camera = Ref<Camera>(camera);
    system->player = Ref<GameObject>(player);
    hud.setActive(true);
    e.step();  // a frame has a duration from now on
  }

  GameObject& attacker(const char* name, Vec3 at) {
    GameObject& a = e.createObject(name);
    a.transform().localPosition = at;
    return a;
  }
  // Counts the holder's children, so an indicator that has faded must really be removed, not just
  // transparent, to bring this down.
  int shown() const { return holder->transform().childCount(); }
  // Gives null when there is no child at that index. The two readers below use the result
  // unchecked, so a test must know the indicator exists before calling them.
  DamageIndicator* indicator(int i) const {
    Transform* t = holder->transform().child(i);
    return t ? t->gameObject().getComponent<DamageIndicator>() : nullptr;
  }
  float alpha(int i) const { return indicator(i)->group().alpha; }
  // Degrees about z, the axis that turns a flat widget on the screen.
  float turn(int i) const { return indicator(i)->transform().localRotation.eulerAngles().z; }
  // Steps until `t` seconds of game time have passed since `from`.
  void until(double from, double t) { e.stepSeconds(from + t - e.time().time); }
};

// Three raises for the same attacker, at 0, 0.4 and 0.8 s, must share one widget and one entry.
TEST(DamageIndicators, RepeatedAttacksKeepOneIndicatorPerAttacker) {
  IndicatorScene s;
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  const double t0 = s.e.time().time;
  DISystem::CreateIndicator(z);
  s.until(t0, 0.4);
  DISystem::CreateIndicator(z);
  s.until(t0, 0.8);
  DISystem::CreateIndicator(z);
  s.e.step();
  EXPECT_EQ(s.shown(), 1);
  EXPECT_EQ(s.system->Indicators.size(), 1u);
  // Already opaque, so the last raise restarts the hold and fade-out: 1.5 s from then.
  s.until(t0, 0.8 + 1.45);
  // This is 2.25 s after the first raise. Had the later raises not restarted the timing, the
  // indicator would have gone by about 1.75 s. With the restart it ends near 0.8 + 1.5 = 2.3 s.
  EXPECT_EQ(s.shown(), 1) << "the last raise restarted the timing";
  s.until(t0, 0.8 + 1.6);
  EXPECT_EQ(s.shown(), 0);
  EXPECT_TRUE(s.system->Indicators.empty());
}

// The whole course is 0.25 s of fading in, 1 s of hold and 0.5 s of fading out, so it ends at
// about 1.75 s. The two last checks stand on either side of that.
TEST(DamageIndicators, FadeInHoldFadeOutThenGone) {
  IndicatorScene s;
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  const double t0 = s.e.time().time;
  DISystem::CreateIndicator(z);
  s.e.stepFrames(7);  // the first step of the fade ran with the raise
  // Alpha rises by 4 a second, so eight steps of a sixtieth give 32/60, or about 0.53.
  EXPECT_NEAR(s.alpha(0), 8 * 4 / 60.0f, 1e-4f);
  s.until(t0, 0.27);
  EXPECT_FLOAT_EQ(s.alpha(0), 1.0f);
  s.until(t0, 1.2);
  EXPECT_FLOAT_EQ(s.alpha(0), 1.0f) << "held for one second";
  s.until(t0, 1.5);
  // A quarter of a second into the fade-out, at 2 a second, half is left. The tolerance allows
  // about two frames of drift.
  EXPECT_NEAR(s.alpha(0), 0.5f, 0.07f);
  s.until(t0, 1.70);
  EXPECT_EQ(s.shown(), 1);
  s.until(t0, 1.80);
  EXPECT_EQ(s.shown(), 0);
}

TEST(DamageIndicators, ARaiseDuringTheFadeOutFadesBackInFromWhereItWas) {
  IndicatorScene s;
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  const double t0 = s.e.time().time;
  DISystem::CreateIndicator(z);
  s.until(t0, 1.5);
  const float faded = s.alpha(0);
  DISystem::CreateIndicator(z);
  s.e.stepFrames(2);
  EXPECT_GT(s.alpha(0), faded);
  s.until(t0, 1.5 + 0.125 + 1.0 + 0.40);
  EXPECT_EQ(s.shown(), 1);
  s.until(t0, 1.5 + 0.125 + 1.0 + 0.60);
  EXPECT_EQ(s.shown(), 0);
}

// Zero degrees stands for an attacker behind the player, 90 for the right, 180 for ahead and 270
// for the left. The indexes follow the order of the raises.
TEST(DamageIndicators, EachIndicatorTurnsTowardItsOwnAttackerRelativeToTheHeading) {
  IndicatorScene s;
  GameObject& right = s.attacker("Right", {10, 0, 0});
  GameObject& left = s.attacker("Left", {-10, 0, 0});
  GameObject& ahead = s.attacker("Ahead", {0, 0, 10});
  for (GameObject* a : {&right, &left, &ahead}) DISystem::CreateIndicator(*a);
  s.e.step();
  ASSERT_EQ(s.shown(), 3);
  EXPECT_NEAR(s.turn(0), 90, 0.1f);
  EXPECT_NEAR(s.turn(1), 270, 0.1f);
  EXPECT_NEAR(s.turn(2), 180, 0.1f);
  // Turning to face the right-hand attacker puts it where the one ahead was.
  s.player->transform().setEulerAngles({0, 90, 0});
  s.e.step();
  EXPECT_NEAR(s.turn(0), 180, 0.1f);
  // The left-hand attacker is now behind, and the remainder lets an angle reported as 360 count as
  // 0.
  EXPECT_NEAR(std::fmod(s.turn(1), 360.0f), 0, 0.1f);
}

TEST(DamageIndicators, AGoneAttackerIsPointedAtWhereItWasUntilTheIndicatorFades) {
  IndicatorScene s;
  GameObject& z = s.attacker("Zombie", {10, 0, 0});
  const double t0 = s.e.time().time;
  DISystem::CreateIndicator(z);
  s.e.stepFrames(5);
  // Destroyed in the middle of the fade-in, so from here on the indicator has only the position it
  // stored.
  s.e.destroy(z);
  s.e.stepFrames(10);
  ASSERT_EQ(s.shown(), 1);
  EXPECT_NEAR(s.turn(0), 90, 0.1f);
  EXPECT_NEAR(s.indicator(0)->tPos.x, 10, 1e-4f);
  s.until(t0, 1.9);
  EXPECT_EQ(s.shown(), 0);
  // The entry must go too, although the attacker it was made for no longer exists.
  EXPECT_TRUE(s.system->Indicators.empty());
}

TEST(DamageIndicators, PauseFreezesTheIndicators) {
  IndicatorScene s;
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  DISystem::CreateIndicator(z);
  // Stops partway through the fade-in, where any progress during the pause would change alpha.
  s.e.stepFrames(6);
  const float a = s.alpha(0);
  s.e.setTimeScale(0);
  // At normal speed these frames would last ten seconds, far longer than an indicator lives.
  s.e.stepFrames(600);
  ASSERT_EQ(s.shown(), 1);
  EXPECT_FLOAT_EQ(s.alpha(0), a);
  s.e.setTimeScale(1);
  s.e.stepSeconds(1.8);
  EXPECT_EQ(s.shown(), 0);
}

TEST(DamageIndicators, WithNoSystemEnabledRaisingDoesNothing) {
  IndicatorScene s;
  s.system->gameObject().setActive(false);
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  DISystem::CreateIndicator(z);
  s.e.step();
  EXPECT_EQ(s.shown(), 0);
  // Starts true so that the false below proves the call wrote to it.
  bool answered = true;
  EXPECT_FALSE(DISystem::CheckIfObjectInSight(z, &answered));
  EXPECT_FALSE(answered);
}

// The added fader starts at full alpha, so the quarter second of fading in drops out and the life
// is 1.5 s, checked at 1.45 and 1.58 s.
TEST(DamageIndicators, ATemplateWithoutAFaderGetsAnOpaqueOneAndSkipsTheFadeIn) {
  IndicatorScene s(false);
  GameObject& z = s.attacker("Zombie", {0, 0, 5});
  const double t0 = s.e.time().time;
  DISystem::CreateIndicator(z);
  EXPECT_FLOAT_EQ(s.alpha(0), 1.0f);
  s.until(t0, 1.45);
  EXPECT_EQ(s.shown(), 1);
  s.until(t0, 1.58);
  EXPECT_EQ(s.shown(), 0);
}

TEST(DamageIndicators, InSightMeansStrictlyInsideTheScreenAndInFront) {
  IndicatorScene s;
  const float z = 10;
  // Half the view's height at depth z is z times the tangent of half the vertical field of view;
  // the aspect ratio turns that into half the width.
  const float th = std::tan(s.camera->fieldOfView * kDeg2Rad * 0.5f);
  const float edgeX = z * th * s.camera->aspect;
  const float edgeY = z * th;
  struct Case {
    Vec3 at;
    bool inSight;
  } cases[] = {
      {{0, 0, z}, true},
      {{0, 0, -z}, false},  // ahead, behind
      {{edgeX, 0, z}, false},
      {{-edgeX, 0, z}, false},  // x exactly 1 and 0
      {{0, edgeY, z}, false},
      {{0, -edgeY, z}, false},  // y exactly 1 and 0
      {{edgeX * 0.99f, edgeY * 0.99f, z}, true},
  };
  for (const Case& c : cases) {
    GameObject& o = s.attacker("Probe", c.at);
    const Vec3 v = s.camera->WorldToViewportPoint(c.at);
    // The edge cases must land on the edge exactly, or they test nothing.
    if (std::fabs(c.at.x) == edgeX) {
      ASSERT_TRUE(v.x == 0.0f || v.x == 1.0f) << v.x;
    }
    if (std::fabs(c.at.y) == edgeY) {
      ASSERT_TRUE(v.y == 0.0f || v.y == 1.0f) << v.y;
    }
    // Reset for each probe, so the call itself must report that it answered. That separates an
    // object out of sight from having no system to ask.
    bool answered = false;
    EXPECT_EQ(DISystem::CheckIfObjectInSight(o, &answered), c.inSight)
        << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_TRUE(answered);
  }
}

TEST(DamageIndicators, TheTestSourceRaisesItsIndicatorWhileItsRayMeetsThePlayerInRange) {
  // The source is 5 m away and the player's box reaches 0.5 m toward it, so the ray measures 4.5
  // m: inside a range of 10, outside a range of 3. The distance is recorded in both cases.
  for (float range : {10.0f, 3.0f}) {
    IndicatorScene s;
    s.player->addComponent<BoxCollider>();
    GameObject& source = s.attacker("Source", {0, 0, 5});
    auto* t = source.addComponent<TestIndicatorRegister>();
    t->alowedRange = range;
    s.e.stepFrames(3);
    EXPECT_NEAR(t->targetDistance, 4.5f, 1e-3f);
    const bool inRange = range > 4.5f;
    EXPECT_EQ(s.shown(), inRange ? 1 : 0) << range;
    EXPECT_EQ(s.e.log().contains("Hitting to player"), inRange) << range;
  }
}

TEST(DamageIndicators, TheTestSourcesRegisterRaisesOnlyWhenOffScreen) {
  // At +5 the source is in the middle of the view and must raise nothing; at -5 it is behind the
  // camera and must raise one.
  for (float z : {5.0f, -5.0f}) {
    IndicatorScene s;
    GameObject& source = s.attacker("Source", {0, 0, z});
    // Inactive, so the component does no work of its own each frame and the direct call to
    // Register is the only possible cause of an indicator.
    source.setActive(false);
    auto* t = source.addComponent<TestIndicatorRegister>();
    t->Register();
    s.e.step();
    EXPECT_EQ(s.shown(), z > 0 ? 0 : 1) << z;
  }
}

}  // namespace
}  // namespace ql::test
