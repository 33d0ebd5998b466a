// The crosshair's hit marker: the player's shot on a zombie shows it (a head shot its own), it
// fades within a third of a second, and a thud or a kill's sting goes with it.
#include <gtest/gtest.h>

#include <tuple>

#include "LevelScene.h"
#include "game/ai/AI.h"
#include "game/level/HitMarker.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ql {
namespace {

using namespace test;

// Builds a HUD with both markers and a player by hand, then lets each test add the zombie and guns
// it needs. Markers are read straight from their widgets, sounds from what the null audio backend
// recorded.
class HitMarkerTest : public ::testing::Test {
 protected:
  HitMarkerTest() : s(options()) {
    GameObject& hud = s.e.createObject("Hud");
    // The HUD sleeps until its fields are filled, so the marker wakes with both widgets and its
    // audio source already in place.
    hud.setActive(false);
    auto* m = hud.addComponent<HitMarker>();
    m->bodyMarker = widget(hud, "HitMarker", 84);
    m->headMarker = widget(hud, "HeadMarker", 112);
    auto* src = hud.addComponent<AudioSource>();
    src->playOnAwake = false;
    m->sounds = src;
    hud.setActive(true);
    marker = m;
    GameObject& p = s.e.createObject("Player");
    p.addComponent<PlayerVitals>();
  }
  static LevelOptions options() {
    LevelOptions o;
    o.level = 29;  // a target of 32: no level end on the way
    return o;
  }
  CanvasGroup* widget(GameObject& parent, const char* name, float size) {
    GameObject& w = s.e.createObject(name, &parent);
    w.addComponent<RectTransform>()->sizeDelta = {size, size};
    w.addComponent<Image>();
    auto* g = w.addComponent<CanvasGroup>();
    g->alpha = 1;  // the marker hides them when it wakes
    return g;
  }
  // A zombie 10 m ahead: torso zone at 1 m, head zone at 1.7 m.
  void zombie(float hp) {
    // Built inactive for the same reason as the HUD: the damage and zone components wake only once
    // their hit points, multipliers and child boxes are set.
    GameObject& z = s.e.createObject("Zombie");
    z.setActive(false);
    z.transform().setPosition({0, 0, 10});
    z.addComponent<AI>()->spawned = true;  // no mesh here: never started
    auto* b = z.addComponent<BodyDamage>();
    b->hitPoints = hp;
    b->removeBody = false;
    // The boxes are centred on these heights, so the torso spans 0.75 to 1.25 m and the head 1.55
    // to 1.85 m. A level shot at 1.0 or 1.7 meets just one of them, and one at 3.0 passes over
    // both.
    for (auto [name, y, size, head] :
         {std::tuple{"Torso", 1.0f, 0.5f, false}, std::tuple{"Head", 1.7f, 0.3f, true}}) {
      GameObject& part = s.e.createObject(name, &z);
      part.transform().setPosition({0, y, 10});
      part.addComponent<BoxCollider>()->size = {size, size, size};
      auto* zone = part.addComponent<HitZone>();
      if (head) {
        zone->headShot = "headshot";
        // Doubles the gun's 20 damage to 40, which is why the killing head shot in the cases below
        // starts from 40 hit points.
        zone->damageMultiplier = 2;
      }
    }
    z.setActive(true);
  }
  // The player's gun, level along +z at `height`, 20 damage a shot.
  WeaponUnit& gun(float height) {
    // Each call makes a new aim point and a new gun, so a test can shoot at two heights by calling
    // it twice.
    GameObject& aim = s.e.createObject("Aim");
    aim.transform().setPosition({0, height, 0});
    GameObject& g = s.e.createObject("Gun");
    g.setActive(false);
    auto* u = g.addComponent<WeaponUnit>();
    u->haveWeapon = true;
    u->damage = 20;
    // With no spread and no recoil, repeated shots keep to the same line. The zero fire rate lets
    // a test fire twice without a step between.
    u->baseSpread = 0;
    u->aimDirRecoilIncrease = 0;
    u->fireRate = 0;
    // The gun must be silent, or its own shot could be the last sound played and lastSound() would
    // not tell what the marker chose.
    u->fireSound.clear();
    u->aimOrigin = &aim;
    g.setActive(true);
    return *u;
  }
  float alpha(const Ref<CanvasGroup>& g) const { return g->alpha; }
  float size(const Ref<CanvasGroup>& g) const { return g->getComponent<RectTransform>()->sizeDelta.x; }
  // The cast to a reference throws if the engine runs on another backend, so a wrong setup fails
  // loudly instead of reading nonsense.
  NullAudioBackend& audio() { return dynamic_cast<NullAudioBackend&>(s.e.service<AudioDevice>()->backend()); }
  std::string lastSound() { return audio().plays().empty() ? "" : audio().plays().back().clip; }
  int played(const std::string& clip) {
    int n = 0;
    for (const PlayRecord& r : audio().plays()) n += r.clip == clip ? 1 : 0;
    return n;
  }

  LevelScene s;
  HitMarker* marker = nullptr;
};

TEST_F(HitMarkerTest, BothMarkersWaitHiddenUntilAHit) {
  EXPECT_EQ(alpha(marker->bodyMarker), 0.0f);
  EXPECT_EQ(alpha(marker->headMarker), 0.0f);
  zombie(100);
  gun(3.0f).Fire();  // over the zombie's head
  s.e.step();
  EXPECT_EQ(alpha(marker->bodyMarker), 0.0f);
  EXPECT_EQ(alpha(marker->headMarker), 0.0f);
  EXPECT_EQ(played("hit_flesh") + played("kill_confirm"), 0);
}

struct MarkCase {
  const char* name;
  float aimHeight;
  float hitPoints;
  bool head;          // the head's marker shows, not the body's
  const char* sound;  // what the shooter hears from the HUD
};

class Marks : public HitMarkerTest, public ::testing::WithParamInterface<MarkCase> {};

// The first checks follow the shot with no engine step between, so the marker has to be raised
// inside the call to Fire, not on the next frame.
TEST_P(Marks, AHitShowsItsMarkerAtOnceAndItFadesWithinAThirdOfASecond) {
  const MarkCase& c = GetParam();
  zombie(c.hitPoints);
  ASSERT_TRUE(gun(c.aimHeight).Fire());
  const Ref<CanvasGroup>& on = c.head ? marker->headMarker : marker->bodyMarker;
  const Ref<CanvasGroup>& off = c.head ? marker->bodyMarker : marker->headMarker;
  EXPECT_EQ(alpha(on), 1.0f) << c.name;
  EXPECT_EQ(alpha(off), 0.0f);
  EXPECT_EQ(lastSound(), c.sound);

  s.e.stepSeconds(0.2);  // fading, not gone
  EXPECT_GT(alpha(on), 0.0f);
  EXPECT_LT(alpha(on), 1.0f);
  s.e.stepSeconds(0.2);  // 0.4 s after the hit
  EXPECT_EQ(alpha(on), 0.0f);
  EXPECT_EQ(alpha(off), 0.0f);
}

// A body shot takes 20 and a head shot 40, so 100 hit points survive either one, while 20 and 40
// are used up exactly by the killing shots.
INSTANTIATE_TEST_SUITE_P(Cases, Marks,
                         ::testing::Values(MarkCase{"Body", 1.0f, 100, false, "hit_flesh"},
                                           MarkCase{"Head", 1.7f, 100, true, "hit_flesh"},
                                           MarkCase{"KillingBodyShot", 1.0f, 20, false, "kill_confirm"},
                                           MarkCase{"KillingHeadShot", 1.7f, 40, true, "kill_confirm"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Sizes are read straight after a shot, while the pop is at its start. The first hit leaves 40 of
// the 60 hit points.
TEST_F(HitMarkerTest, AKillPopsLargerThanAHitAndBothSettleToTheMarkersSize) {
  zombie(60);
  WeaponUnit& g = gun(1.0f);
  g.Fire();
  const float hit = size(marker->bodyMarker);
  // Lets the first pop settle, so the kill's size is not built on what was left of the earlier
  // one.
  s.e.stepSeconds(0.5);
  g.Fire();
  g.Fire();  // 20 + 20 + 20: the third shot kills
  const float kill = size(marker->bodyMarker);
  EXPECT_GT(hit, 84.0f);
  EXPECT_GT(kill, hit);
  s.e.stepSeconds(0.15);
  EXPECT_FLOAT_EQ(size(marker->bodyMarker), 84.0f);
}

TEST_F(HitMarkerTest, AShotAtADeadBodyShowsNothing) {
  zombie(20);
  WeaponUnit& g = gun(1.0f);
  g.Fire();
  s.e.stepSeconds(0.5);
  // The kill's own marker must have faded first; otherwise the next check could not tell it from
  // one raised by the second shot.
  ASSERT_EQ(alpha(marker->bodyMarker), 0.0f);
  g.Fire();
  EXPECT_EQ(alpha(marker->bodyMarker), 0.0f);
}

TEST_F(HitMarkerTest, AHeadHitTakesTheBodyMarkersPlace) {
  // Enough hit points that the 20 of the body shot and the 40 of the head shot both leave the
  // zombie alive.
  zombie(1000);
  gun(1.0f).Fire();
  // After a single step the body marker would still be visible, so its zero below can only come
  // from the head hit clearing it.
  s.e.step();
  gun(1.7f).Fire();
  EXPECT_EQ(alpha(marker->bodyMarker), 0.0f);
  EXPECT_EQ(alpha(marker->headMarker), 1.0f);
}

}  // namespace
}  // namespace ql
