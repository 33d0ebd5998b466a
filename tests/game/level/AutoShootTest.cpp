// Auto-fire: the weapon in hand fires by itself only at a living zombie in the sights, and only
// from the pistol slot or the four gun slots, the earlier in their order first.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "game/level/AutoShoot.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"

namespace ql {
namespace {

class AutoFire : public ::testing::Test {
 protected:
  AutoFire() {
    GameObject& sights = e.createObject("Sights");
    sights.setActive(false);
    sights.transform().setPosition({0, 1.5f, 0});  // looking along +z
    this->sights = sights.addComponent<AutoShoot>();
    GameObject& weapons = e.createObject("Weapons");
    weapons.setActive(false);
    auto* set = weapons.addComponent<WeaponSet>();
    set->firstWeapon = 2;
    for (int i = 0; i < 19; ++i) {
      GameObject& slot = e.createObject("Slot" + std::to_string(i), &weapons);
      auto* u = slot.addComponent<WeaponUnit>();
      u->haveWeapon = true;
      u->fireSound.clear();
      u->aimOrigin = &sights;
      set->weaponOrder.emplace_back(&slot);
    }
    weapons.setActive(true);
    e.step();  // the set draws its first weapon
    this->set = set;
    sights.setActive(true);
  }
  // A zombie body 10 m ahead whose torso is tagged as flesh.
  BodyDamage& zombie(float z = 10, const char* tag = "Flesh") {
    GameObject& body = e.createObject("Zombie");
    body.setActive(false);
    body.transform().setPosition({0, 0, z});
    auto* b = body.addComponent<BodyDamage>();
    b->hitPoints = 1e6f;
    b->removeBody = false;
    GameObject& torso = e.createObject("Torso", &body);
    torso.tag = tag;
    torso.transform().setPosition({0, 1.5f, z});
    torso.addComponent<BoxCollider>()->size = {0.6f, 1, 0.4f};
    body.setActive(true);
    return *b;
  }
  void wall(float z) {
    GameObject& g = e.createObject("Wall");
    g.setActive(false);
    g.transform().setPosition({0, 1.5f, z});
    g.addComponent<BoxCollider>()->size = {4, 4, 0.2f};
    g.setActive(true);
  }
  // Puts exactly these slots in hand.
  void inHand(const std::set<int>& slots) {
    for (int i = 0; i < 19; ++i) set->weaponOrder[static_cast<size_t>(i)]->setActive(slots.count(i) != 0);
  }
  std::vector<int> fired() const {
    std::vector<int> out;
    for (int i = 0; i < 19; ++i)
      if (set->weaponAt(i)->shotsFired > 0) out.push_back(i);
    return out;
  }
  Engine e;
  WeaponSet* set = nullptr;
  AutoShoot* sights = nullptr;
};

struct SlotCase {
  const char* name;
  std::set<int> inHand;
  std::vector<int> fires;
  const char* logLine;
};

class Slots : public AutoFire, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, TheFirstActiveSlotOfTwoFourSixSeventeenEighteenFires) {
  const SlotCase& c = GetParam();
  zombie();
  inHand(c.inHand);
  e.stepFrames(3);
  EXPECT_EQ(fired(), c.fires);
  if (c.logLine) {
    EXPECT_GE(e.log().count(c.logLine), 1) << c.logLine;
  } else {
    EXPECT_EQ(e.log().count("Pistol") + e.log().count("Gun"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Slots,
                         ::testing::Values(SlotCase{"Pistol", {2}, {2}, "Pistol"},
                                           SlotCase{"Gun", {4}, {4}, "Gun"},
                                           SlotCase{"Grenade", {18}, {18}, "Gun"},
                                           SlotCase{"UnlistedSlot", {3}, {}, nullptr},
                                           SlotCase{"EarlierWins", {17, 4}, {4}, "Gun"},
                                           SlotCase{"PistolBeforeGuns", {6, 2}, {2}, "Pistol"},
                                           SlotCase{"PistolBeforeTheFirstGun", {4, 2}, {2}, "Pistol"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AutoFire, AWallInFrontOfAZombieStopsIt) {
  wall(6);
  zombie(10);
  inHand({2});
  e.stepFrames(3);
  EXPECT_TRUE(fired().empty());
}

TEST_F(AutoFire, NothingTaggedFleshOrADeadBodyFiresNothing) {
  inHand({2});
  BodyDamage& stone = zombie(10, "Untagged");
  e.stepFrames(3);
  EXPECT_TRUE(fired().empty());
  stone.gameObject().setActive(false);
  BodyDamage& dead = zombie(12);
  dead.hitPoints = 0;
  e.stepFrames(3);
  EXPECT_TRUE(fired().empty());
  dead.hitPoints = 5;
  e.stepFrames(1);
  EXPECT_EQ(fired(), (std::vector<int>{2}));
}

// The sights reach 100 m: a zombie whose front is just inside fires the gun, just outside not.
TEST_F(AutoFire, TheSightsReachOneHundredMetres) {
  struct Case {
    float front;  // m from the sights to the torso's near face
    bool fires;
  } cases[] = {{99.5f, true}, {100.5f, false}};
  inHand({2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    BodyDamage& z = zombie(c.front + 0.2f);  // the torso is 0.4 m deep
    const int before = set->weaponAt(2)->shotsFired;
    e.stepFrames(3);
    EXPECT_EQ(set->weaponAt(2)->shotsFired > before, c.fires);
    z.gameObject().setActive(false);
  }
}

// The player's own auto-fire follows the stored choice, and without one (or with a value the
// switch never writes) the device: on where the screen takes fingers, off for a mouse.
TEST_F(AutoFire, ThePlayersAutoFireFollowsTheStoredChoiceElseTheDevice) {
  struct Case {
    std::optional<int> stored;
    bool touchScreen;
    bool fires;
  } cases[] = {
      {std::nullopt, false, false},
      {std::nullopt, true, true},
      {0, true, false},
      {0, false, false},
      {1, false, true},
      {1, true, true},
      {7, false, false},
      {-1, true, true},
  };
  sights->followSetting = true;
  zombie();
  inHand({2});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.value_or(-99)) + (c.touchScreen ? " touch" : " mouse"));
    if (c.stored) e.prefs().setInt(keys::AutoFire, *c.stored);  // the unstored cases come first
    InputFrame::of(e).touch().setTouchControlsMode(TouchControlsMode::Off);
    InputFrame::of(e).touch().setTouchControlsMode(TouchControlsMode::Auto);
    if (c.touchScreen) InputFrame::of(e).touch().touchScreenPresent();
    const int before = set->weaponAt(2)->shotsFired;
    e.stepFrames(40);  // longer than the pistol's cadence
    EXPECT_EQ(set->weaponAt(2)->shotsFired > before, c.fires);
  }
}

}  // namespace
}  // namespace ql
