// A shot as the player sees it, drawn offscreen in the night city: the muzzle flashes, blood
// shows where the bullet meets a zombie, and the crosshair's hit marker comes up (red for a head)
// and is gone a moment later. The frames are saved under build/.../screenshots.
#include "OffscreenGame.h"
#include "platform/core/Camera.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/BloodDecals.h"
#include "platform/render/Effects.h"

namespace ql {
namespace {

class HitFeelTest : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    if (!engine) return;
    engine->prefs().setInt(keys::CurrentLevel, 2);  // the night city, no briefing
    ASSERT_TRUE(load("City Night"));
    steps(30);
    frames(1);
  }
  Camera& camera() { return *Camera::main(*engine); }
  GameObject* ahead_ = nullptr;  // the zombie zombieAhead() put there
  // A tough zombie standing still `metres` ahead, the view turned onto its head or its torso.
  void zombieAhead(float metres, bool head) {
    GameObject* z = engine->instantiateTemplate("Zombie");
    ASSERT_NE(z, nullptr);
    ahead_ = z;
    if (auto* a = z->getComponent<NpcAgent>()) a->setEnabled(false);
    if (auto* nav = z->getComponent<NavMeshAgent>()) nav->setEnabled(false);
    if (auto* b = z->getComponent<BodyDamage>()) b->hitPoints = b->initialHitPoints = 1e5f;
    const Vec3 eye = camera().transform().position();
    Vec3 ahead = camera().transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    z->transform().setPosition(Vec3{eye.x, 0.15f, eye.z} + ahead * metres);
    z->transform().setRotation(Quat::lookRotation(-ahead));
    frames(1);
    Transform* part = z->transform().find(head ? "Head" : "Torso");
    ASSERT_NE(part, nullptr);
    const Vec3 to = part->position() - eye;
    auto* look = camera().gameObject().getComponentInParent<LookControl>();
    ASSERT_NE(look, nullptr);
    look->rotationY = std::atan2(to.y, std::hypot(to.x, to.z)) * kRad2Deg;
    frames(20);  // the look settles
    const Transform& view = camera().transform();
    auto hit = Physics::Raycast(*engine, view.position(), view.forward(), 50);
    ASSERT_TRUE(hit && hit->gameObject());
    ASSERT_EQ(hit->gameObject()->name, head ? "Head" : "Torso") << "on the crosshair";
  }
  WeaponUnit& inHand() {
    WeaponUnit* w = nullptr;
    for (WeaponUnit* u : engine->findObjectsOfType<WeaponUnit>())
      if (u->haveWeapon && !u->isgrenade && u->isActiveAndEnabled()) w = u;
    EXPECT_NE(w, nullptr);
    w->baseSpread = w->spread = w->aimDirRecoilIncrease = 0;
    w->recoilKick = 0;
    return *w;
  }
  // Pixels of the centre box (the crosshair and its markers) matching `pick`.
  template <class F>
  static int centrePixels(const Bitmap& img, int half, F pick) {
    int n = 0;
    for (int y = kHeight / 2 - half; y < kHeight / 2 + half; ++y)
      for (int x = kWidth / 2 - half; x < kWidth / 2 + half; ++x) n += pick(img.at(x, y)) ? 1 : 0;
    return n;
  }
  static bool light(Bitmap::Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  // The head marker's bright signal red, not the darker blood behind it.
  static bool red(Bitmap::Rgba p) { return p.r > 220 && p.g > 35 && p.g < 110 && p.b < 100; }
  static bool blood(Bitmap::Rgba p) { return p.r > 45 && p.r > 2 * p.g + 10 && p.r > 2 * p.b + 10; }
  static bool flash(Bitmap::Rgba p) { return p.r > 200 && p.g > 140 && p.b < 170; }
  // Pixels of the lower right quarter (the gun in hand) matching `pick`.
  template <class F>
  static int gunPixels(const Bitmap& img, F pick) {
    int n = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = kWidth / 2; x < kWidth; ++x) n += pick(img.at(x, y)) ? 1 : 0;
    return n;
  }
};

TEST_F(HitFeelTest, ABodyShotFlashesBleedsAndMarksTheCrosshairForAMoment) {
  zombieAhead(7, false);
  const Bitmap before = shot("hit_before.png");
  ASSERT_TRUE(inHand().Fire());
  frames(1);
  const Bitmap after = shot("hit_body.png");
  EXPECT_GT(Effects::of(*engine).liveParticles(), 0u);
  // The marker's white ticks join the crosshair's.
  EXPECT_GT(centrePixels(after, 40, light), centrePixels(before, 40, light) + 20) << "the hit marker";
  EXPECT_LT(centrePixels(after, 40, red), 40) << "a body hit's marker is not the head's";
  EXPECT_GT(centrePixels(after, 60, blood), centrePixels(before, 60, blood) + 30) << "blood at the hit";
  EXPECT_GT(gunPixels(after, flash), gunPixels(before, flash) + 100) << "the muzzle flash";

  steps(30);  // half a second on: the marker is gone
  frames(1);
  const Bitmap later = shot("hit_later.png");
  EXPECT_LT(centrePixels(later, 40, light), centrePixels(before, 40, light) + 10);
}

TEST_F(HitFeelTest, ABodyShotLeavesBloodOnTheGroundWhereItLands) {
  zombieAhead(5, false);
  GameObject* zombie = ahead_;
  ASSERT_NE(zombie, nullptr);
  auto groundBlood = [](const Bitmap& img) {  // the ground under the zombie's feet
    int n = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = kWidth / 2 - 150; x < kWidth / 2 + 150; ++x) n += blood(img.at(x, y)) ? 1 : 0;
    return n;
  };
  zombie->setActive(false);
  frames(1);
  const Bitmap before = shot("decal_before.png");
  zombie->setActive(true);
  ASSERT_TRUE(inHand().Fire());
  steps(40);  // the puff of blood has settled
  ASSERT_NE(BloodDecals::find(*engine), nullptr);
  ASSERT_FALSE(BloodDecals::find(*engine)->decals().empty());
  const BloodDecals::Decal& d = BloodDecals::find(*engine)->decals().back();
  EXPECT_NEAR(d.point.y, 0.15f, 0.3f) << "on the ground below the wound";
  EXPECT_GT(d.normal.y, 0.9f);
  zombie->setActive(false);  // out of the way of the view
  frames(1);
  const Bitmap after = shot("decal_after.png");
  EXPECT_GT(groundBlood(after), groundBlood(before) + 80) << "a splat on the ground";
}

TEST_F(HitFeelTest, AHeadShotShowsTheRedMarker) {
  zombieAhead(7, true);
  const Bitmap before = shot("head_before.png");
  ASSERT_TRUE(inHand().Fire());
  frames(1);
  const Bitmap after = shot("hit_head.png");
  EXPECT_GT(centrePixels(after, 50, red), centrePixels(before, 50, red) + 60) << "the head's red marker";
}

TEST_F(HitFeelTest, AGrenadeGoesOffInAFireball) {
  const Bitmap before = shot("blast_before.png");
  const Transform& eye = camera().transform();
  Vec3 ahead = eye.forward();
  ahead.y = 0;
  const Vec3 at = eye.position() + ahead.normalized() * 9 + Vec3{0, -1.5f, 0};
  GameObject* g = engine->instantiateTemplate("GrenadeProjectile");
  ASSERT_NE(g, nullptr);
  g->transform().setPosition(at);
  auto* nade = g->getComponent<GrenadeProjectile>();
  ASSERT_NE(nade, nullptr);
  nade->Explode();
  frames(8);
  const Bitmap after = shot("blast.png");
  auto fire = [](Bitmap::Rgba p) { return p.r > 220 && p.g > 150; };
  int before0 = 0, after0 = 0;
  for (int y = kHeight / 4; y < 3 * kHeight / 4; ++y)
    for (int x = kWidth / 4; x < 3 * kWidth / 4; ++x) {
      before0 += fire(before.at(x, y)) ? 1 : 0;
      after0 += fire(after.at(x, y)) ? 1 : 0;
    }
  EXPECT_GT(after0, before0 + 8000) << "a fireball a few metres across, 9 m away";
}

TEST_F(HitFeelTest, AHitOnThePlayerReddensTheEdgesOfTheView) {
  const Bitmap before = shot("hurt_before.png");
  ASSERT_NE(PlayerVitals::instance.get(), nullptr);
  PlayerVitals::instance->ApplyDamage(20, nullptr, true);
  frames(1);
  const Bitmap after = shot("hurt.png");
  const Bitmap::Mean edge0 = before.mean(0, 200, 120, 320), edge1 = after.mean(0, 200, 120, 320);
  EXPECT_GT(edge1.r - edge1.b, edge0.r - edge0.b + 30) << "the left edge turns red";
  const Bitmap::Mean mid0 = before.mean(540, 300, 200, 120), mid1 = after.mean(540, 300, 200, 120);
  EXPECT_LT(std::abs(mid1.r - mid0.r), 6) << "the middle stays clear";
  steps(60);  // a second later the pain has faded
  frames(1);
  const Bitmap later = shot("hurt_later.png");
  const Bitmap::Mean edge2 = later.mean(0, 200, 120, 320);
  EXPECT_LT(edge2.r - edge2.b, edge0.r - edge0.b + 6);
}

}  // namespace
}  // namespace ql
