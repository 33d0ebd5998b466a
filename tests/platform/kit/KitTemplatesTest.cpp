// The kit's templates as the game copies them: every one loads, and the copies work.
#include "KitFixture.h"
#include "platform/anim/Animator.h"
#include "platform/kit/WeaponSet.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ql {
namespace {

// Has its own engine instead of using KitTest, because the templates are found through the assets
// folder in the engine's configuration. The hooks are made here but only installed by the test
// that reads them.
class KitTemplatesTest : public ::testing::Test {
 protected:
  // Static because it supplies the initialiser of e and needs nothing from the fixture.
  static EngineConfig assets() {
    EngineConfig c;
    // The two literals are joined at compile time, so QL_SOURCE_DIR has to be defined as a quoted
    // string.
    c.assetsDir = QL_SOURCE_DIR "/assets";
    return c;
  }
  std::shared_ptr<CountingHooks> hooks = std::make_shared<CountingHooks>();
  Engine e{assets()};
};

TEST_F(KitTemplatesTest, EveryKitTemplateLoads) {
  for (const char* name :
       {"Zombie", "ZombieBoss", "ZombieBossBrute", "CrawlingZombie", "Player", "Pistol", "Smg", "Rifle",
        "Shotgun", "Sniper", "MachineGun", "Grenade", "GrenadeProjectile"}) {
    std::string err;
    // EXPECT rather than ASSERT, so one broken template does not hide the others, and the loader's
    // own message is printed with the name.
    EXPECT_NE(e.templateObject(name, &err), nullptr) << name << ": " << err;
  }
}

TEST_F(KitTemplatesTest, TheZombieIsABoxRigWithAZonePerPartAndAHeadThatScores) {
  e.setService<DamageHooks>(hooks);
  GameObject* z = e.instantiateTemplate("Zombie");
  ASSERT_NE(z, nullptr);
  z->addComponent<TestAgent>()->factionNum = 2;  // the game's agent joins the copy
  auto* body = z->getComponent<BodyDamage>();
  ASSERT_NE(body, nullptr);
  // One body for each of the six parts looked up below.
  EXPECT_EQ(body->bodies.size(), 6u);
  for (const char* p : {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
    Transform* t = z->transform().find(p);
    ASSERT_NE(t, nullptr) << p;
    EXPECT_NE(t->gameObject().getComponent<HitZone>(), nullptr) << p;
    EXPECT_EQ(t->gameObject().tag, "Flesh");
  }
  EXPECT_EQ(z->transform().find("Head")->gameObject().getComponent<HitZone>()->headShot, "headshot");
  EXPECT_EQ(z->transform().find("Torso")->gameObject().getComponent<HitZone>()->headShot, "");

  GameObject& pl = e.createObject("Player");
  // The vitals serve only to give the hit a player as its source.
  PlayerVitals* v = pl.addComponent<PlayerVitals>();
  z->transform().setPosition({0, 0, 8});
  e.step();
  // The ray runs level at 1.62 m, a height at which the head is the first thing in its way, 8 m
  // ahead.
  auto hit = Physics::Raycast(e, {0, 1.62f, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  ASSERT_EQ(hit->gameObject()->name, "Head");
  hit->gameObject()->getComponent<HitZone>()->ApplyDamage(100, {0, 0, 1}, {0, 1.62f, 0}, &v->gameObject(),
                                                          true, false);
  // Comparing the whole list checks the order as well as the calls. A single hit of 100 kills, and
  // the headshot is reported last, after the kill and the ragdoll.
  EXPECT_EQ(hooks->calls,
            (std::vector<std::string>{"hit Zombie", "killed Zombie", "ragdoll Zombie", "headshot Head"}));
}

TEST_F(KitTemplatesTest, BossesAreLargerAndTougher) {
  GameObject* z = e.instantiateTemplate("Zombie");
  GameObject* b = e.instantiateTemplate("ZombieBoss");
  ASSERT_TRUE(z && b);
  // Strictly more than three times, so a change to the ordinary zombie's hit points can fail this
  // test without the boss being touched.
  EXPECT_GT(b->getComponent<BodyDamage>()->hitPoints, 3 * z->getComponent<BodyDamage>()->hitPoints);
  EXPECT_GT(b->transform().localScale.y, z->transform().localScale.y);
}

TEST_F(KitTemplatesTest, ThePlayerCarriesTheKitAndNineteenWeaponSlots) {
  GameObject* p = e.instantiateTemplate("Player");
  ASSERT_NE(p, nullptr);
  for (bool present :
       {p->getComponent<PlayerVitals>() != nullptr, p->getComponent<PlayerWalker>() != nullptr,
        p->getComponent<InputState>() != nullptr, p->getComponent<CapsuleCollider>() != nullptr})
    EXPECT_TRUE(present);
  auto* v = p->getComponent<PlayerVitals>();
  ASSERT_TRUE(v->weaponObj);
  auto* ws = v->weaponObj->getComponent<WeaponSet>();
  ASSERT_NE(ws, nullptr);
  ASSERT_EQ(ws->weaponOrder.size(), 19u);
  // Slots count from 0, so 18 is the last of the 19.
  EXPECT_TRUE(ws->weaponAt(18)->isgrenade);
  // The loadout gives the guns; give the first one and start.
  ws->weaponAt(2)->haveWeapon = true;
  // The weapon has to be given before this first step, since the starting weapon is chosen as the
  // set starts up. Nothing here selects slot 2 by hand.
  e.step();
  EXPECT_EQ(ws->currentWeapon, 2);
  EXPECT_TRUE(ws->weaponOrder[2]->activeSelf());
  EXPECT_FALSE(ws->weaponOrder[3]->activeSelf());
  EXPECT_EQ(p->getComponent<PlayerWalker>()->leanObj->name, "Lean");
}

}  // namespace
}  // namespace ql
