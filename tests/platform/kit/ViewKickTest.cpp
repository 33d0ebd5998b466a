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
