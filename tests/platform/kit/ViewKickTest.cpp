// The gun in hand kicks with each shot: back towards the eye and muzzle up, at rest again a
// moment later; a shot of a holstered weapon moves nothing.
#include "KitFixture.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponSway.h"

namespace ql {
namespace {

class ViewKick : public KitTest {
 protected:
  ViewKick() {
    GameObject& w = e.createObject("Weapons");
    w.setActive(false);
    w.transform().localPosition = {0.2f, -0.2f, 0.4f};
    set = w.addComponent<WeaponSet>();
    w.addComponent<WeaponSway>();
    for (int i = 0; i < 2; ++i) {
      GameObject& slot = e.createObject("Gun" + std::to_string(i), &w);
      auto* u = slot.addComponent<WeaponUnit>();
      u->haveWeapon = true;
      u->fireSound.clear();
      set->weaponOrder.emplace_back(&slot);
    }
    set->firstWeapon = 0;
    w.setActive(true);
    e.step();  // the set draws its first weapon
    weapons = &w;
  }
  WeaponSet* set = nullptr;
  GameObject* weapons = nullptr;
};

TEST_F(ViewKick, AShotKicksTheGunBackAndUpAndItSettles) {
  const Vec3 rest{0.2f, -0.2f, 0.4f};
  e.stepSeconds(0.2);
  EXPECT_NEAR(weapons->transform().localPosition.z, rest.z, 1e-4f) << "at rest before a shot";
  ASSERT_TRUE(set->weaponAt(0)->Fire());
  e.step();
  EXPECT_LT(weapons->transform().localPosition.z, rest.z - 0.02f) << "back towards the eye";
  EXPECT_GT(weapons->transform().forward().y, 0.05f) << "muzzle up";
  e.stepSeconds(0.3);
  EXPECT_NEAR(weapons->transform().localPosition.z, rest.z, 1e-4f) << "settled";
  EXPECT_NEAR(weapons->transform().forward().y, 0.0f, 1e-4f);
}

TEST_F(ViewKick, AReloadLowersAndRollsTheGunSlapsTheMagazineAndRaisesItAgain) {
  const float restY = -0.2f;
  WeaponUnit* w = set->weaponAt(0);
  w->reloadTime = 2.0f;
  w->bulletsLeft = 3;
  w->Reload();
  ASSERT_TRUE(w->reloading);
  auto drop = [&] { return restY - weapons->transform().localPosition.y; };
  struct Mark {
    double at;  // s since the reload began
    float least, most;
  } marks[] = {
      {0.05, 0.001f, 0.06f},  // on its way down
      {1.0, 0.115f, 0.125f},  // down, before the slap
      {1.1, 0.10f, 0.11f},    // the magazine slapped home jolts it up
      {1.9, 0.002f, 0.03f},   // nearly up just before the reload ends
      {2.1, -1e-3f, 1e-3f},   // at rest once it has
  };
  double now = 0;
  for (const Mark& m : marks) {
    e.stepSeconds(m.at - now);
    now = m.at;
    EXPECT_GE(drop(), m.least) << m.at << " s";
    EXPECT_LE(drop(), m.most) << m.at << " s";
  }
  EXPECT_FALSE(w->reloading);
}

TEST_F(ViewKick, AWeaponNotInHandKicksNothing) {
  e.stepSeconds(0.2);
  GameObject& other = set->weaponAt(1)->gameObject();
  other.setActive(true);  // fired from outside the set, as a test may
  set->weaponAt(1)->Fire();
  e.step();
  EXPECT_NEAR(weapons->transform().localPosition.z, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace ql
