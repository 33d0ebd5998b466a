#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/arsenal/GunSpecs.h"
#include "game/arsenal/GunTable.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/render/MeshRenderer.h"

namespace ql {
namespace {

constexpr int kSlots = 19;
constexpr int kGrenade = 18;
const Color kUnpainted{1, 1, 1, 1};

EngineConfig assetsConfig() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

// What the loadout may write on a weapon, to compare with the scene's own settings.
struct Stats {
  bool haveWeapon;
  int damage, bulletsLeft, bulletsPerClip, bulletsToReload, ammo;
  float aimDirRecoilIncrease, reloadTime;
  bool operator==(const Stats&) const = default;
};

Stats statsOf(const WeaponUnit& w) {
  return {w.haveWeapon,      w.damage, w.bulletsLeft,          w.bulletsPerClip,
          w.bulletsToReload, w.ammo,   w.aimDirRecoilIncrease, w.reloadTime};
}

// A level scene: the Player template, a box model on each of the 14 gun weapons (parts named as
// the balance table names them, unpainted white), then the loadout object. Reopens over the same
// engine, each time with a fresh store seeded by `seed`.
struct Level {
  Engine e{assetsConfig()};
  GunTable table = GunTable::fromFile(GunTable::defaultPath(QL_SOURCE_DIR "/assets"), nullptr);
  GameObject* player = nullptr;
  GameObject* loadout = nullptr;
  WeaponSet* set = nullptr;
  std::vector<Stats> scene;  // every slot as the template sets it

  void open(const std::function<void(PrefsStore&)>& seed = {}) {
    close();
    if (seed) seed(e.prefs());
    player = e.instantiateTemplate("Player");
    ASSERT_NE(player, nullptr);
    set = WeaponSet::instance.get();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->weaponOrder.size(), static_cast<size_t>(kSlots));
    scene.clear();
    for (int s = 0; s < kSlots; ++s) scene.push_back(statsOf(*weapon(s)));
    // The template carries each gun's model; whiten it so only the loadout's paint shows.
    for (int k = 0; k < GunTable::kBaseGuns; ++k)
      for (const GunBox& b : table.baseGun(k)->model) {
        Transform* part = weapon(k + 2)->transform().find(b.part);
        MeshRenderer* r = part ? part->gameObject().getComponent<MeshRenderer>() : nullptr;
        if (!r) r = e.createObject(b.part, &weapon(k + 2)->gameObject()).addComponent<MeshRenderer>();
        r->color = kUnpainted;
      }
    loadout = &e.createObject("Loadout");
    loadout->setActive(false);
    loadout->addComponent<GunSpecs>();
    loadout->setActive(true);
  }
  void close() {
    if (player) e.destroy(*player);
    if (loadout) e.destroy(*loadout);
    player = loadout = nullptr;
    e.step();
    e.prefs().deleteAll();
    e.log().clearCaptured();
  }

  WeaponUnit* weapon(int slot) const { return set->weaponAt(slot); }

  // The colour of each box of gun k's model.
  std::vector<Color> colours(int k) const {
    std::vector<Color> out;
    for (const GunBox& b : table.baseGun(k)->model) {
      Transform* t = weapon(k + 2)->transform().find(b.part);
      out.push_back(t ? t->gameObject().getComponent<MeshRenderer>()->color : Color{});
    }
    return out;
  }
  // Body boxes wear the entry's colour, accent boxes its accent, metal stays as it is.
  std::vector<Color> paintedAs(int k, int entry) const {
    const GunMaterial& m = table.entry(entry)->material;
    std::vector<Color> out;
    for (const GunBox& b : table.baseGun(k)->model)
      out.push_back(b.paint == "body" ? m.color : b.paint == "accent" ? m.accent : kUnpainted);
    return out;
  }
  std::vector<Color> unpainted(int k) const {
    return std::vector<Color>(table.baseGun(k)->model.size(), kUnpainted);
  }
  // Every gun's model unpainted except gun k's, which wears `entry`.
  void expectOnlyPainted(int k, int entry) const {
    for (int g = 0; g < GunTable::kBaseGuns; ++g)
      EXPECT_EQ(colours(g), g == k ? paintedAs(g, entry) : unpainted(g)) << "gun " << g;
  }
  // The slots the player holds among the guns' slots 0..17 (the grenade is the scene's).
  std::set<int> held() const {
    std::set<int> out;
    for (int s = 0; s < kGrenade; ++s)
      if (weapon(s)->haveWeapon) out.insert(s);
    return out;
  }
  // Every slot but `except` exactly as the scene set it, ownership aside.
  void expectCombatValuesUntouched(int except = -1) const {
    for (int s = 0; s < kSlots; ++s) {
      if (s == except) continue;
      Stats now = statsOf(*weapon(s));
      now.haveWeapon = scene[static_cast<size_t>(s)].haveWeapon;
      if (s == kGrenade) now.ammo = scene[static_cast<size_t>(s)].ammo;
      EXPECT_EQ(now, scene[static_cast<size_t>(s)]) << "slot " << s;
    }
  }
  int stored(std::string_view key) { return e.prefs().getInt(key, 0); }
};

std::set<int> range(int from, int to) {
  std::set<int> out;
  for (int s = from; s <= to; ++s) out.insert(s);
  return out;
}

// Base gun k: the entries that equip it, its weapon slot, the slots it gives and its magazine at
// levels 30 to 80.
struct GunRow {
  int k;
  std::vector<int> entries;
  int slot;
  std::set<int> given;
  int magazine[6];
};
const GunRow kGuns[] = {
    {0, {0, 14, 15}, 2, {2, 4}, {10, 12, 14, 16, 18, 20}},
    {1, {1, 16, 17}, 3, {2, 3, 4}, {6, 8, 10, 12, 14, 16}},
    {2, {2, 18, 19}, 4, {2, 3, 4}, {30, 35, 40, 45, 50, 55}},
    {3, {3, 20, 21}, 5, range(2, 5), {25, 30, 35, 40, 45, 50}},
    {4, {4, 22, 23}, 6, range(2, 6), {14, 17, 20, 23, 26, 29}},
    {5, {5, 24, 25}, 7, range(2, 7), {19, 22, 25, 28, 31, 34}},
    {6, {6, 26, 27}, 8, range(2, 8), {30, 35, 40, 45, 50, 55}},
    {7, {7, 28, 29}, 9, range(2, 9), {80, 90, 100, 110, 120, 130}},
    {8, {8, 30, 31}, 10, range(2, 10), {30, 35, 40, 45, 50, 55}},
    {9, {9, 32, 33}, 11, range(2, 11), {10, 12, 14, 16, 18, 20}},
    {10, {10, 34, 35}, 12, range(2, 12), {8, 10, 12, 14, 16, 18}},
    {11, {11, 36, 37}, 13, range(2, 13), {35, 40, 45, 50, 55, 60}},
    {12, {12, 38, 39}, 14, range(2, 14), {10, 12, 14, 16, 18, 20}},
    {13, {13, 40, 41}, 15, range(2, 15), {80, 90, 100, 110, 120, 130}},
};
struct LevelValues {
  int level;
  float recoil, reload;
};
const LevelValues kLevels[] = {{30, 2.0f, 2.25f}, {40, 3.0f, 2.1f}, {50, 4.0f, 1.9f},
                               {60, 5.0f, 1.75f}, {70, 6.0f, 1.6f}, {80, 7.0f, 1.45f}};

TEST(GunSpecs, NothingStoredGivesThePistolInItsOwnColoursWithItsSceneSettings) {
  Level l;
  l.open();
  EXPECT_EQ(l.held(), (std::set<int>{2, 4}));
  EXPECT_EQ(l.set->firstWeapon, 2);
  EXPECT_EQ(l.weapon(kGrenade)->ammo, 0);
  l.expectCombatValuesUntouched();
  l.expectOnlyPainted(0, 0);
  l.e.step();
  EXPECT_EQ(l.set->currentWeapon, 2) << "the weapon set draws the loadout's first weapon";
}

TEST(GunSpecs, EveryEntryGivesItsBaseGunFirstWithEveryLowerGunAndItsOwnColours) {
  Level l;
  for (const GunRow& g : kGuns)
    for (int entry : g.entries) {
      SCOPED_TRACE("entry " + std::to_string(entry));
      l.open([&](PrefsStore& p) { p.setInt(keys::currActiveGun, entry); });
      EXPECT_EQ(l.held(), g.given);
      EXPECT_TRUE(l.weapon(kGrenade)->haveWeapon);
      EXPECT_EQ(l.set->firstWeapon, g.slot);
      l.expectOnlyPainted(g.k, entry);
      l.expectCombatValuesUntouched();  // no Damage stored: level 0 has no row
      l.e.step();
      EXPECT_EQ(l.set->currentWeapon, g.slot);
    }
}

TEST(GunSpecs, EachDamageLevelSetsTheEquippedGunsMagazineRecoilAndReloadAndNothingElse) {
  Level l;
  for (const GunRow& g : kGuns)
    for (int r = 0; r < 6; ++r) {
      const LevelValues& v = kLevels[r];
      SCOPED_TRACE("gun " + std::to_string(g.k) + " at " + std::to_string(v.level));
      l.open([&](PrefsStore& p) {
        p.setInt(keys::currActiveGun, g.k);
        p.setInt(keys::gunKey(g.k, keys::Damage), v.level);
      });
      const WeaponUnit& w = *l.weapon(g.slot);
      EXPECT_EQ(w.damage, v.level);
      EXPECT_EQ(w.bulletsLeft, g.magazine[r]);
      EXPECT_EQ(w.bulletsPerClip, g.magazine[r]);
      EXPECT_EQ(w.bulletsToReload, g.magazine[r]);
      EXPECT_EQ(w.aimDirRecoilIncrease, v.recoil);
      EXPECT_EQ(w.reloadTime, v.reload);
      l.expectCombatValuesUntouched(g.slot);
    }
}

TEST(GunSpecs, ASkinTakesItsBaseGunsLevelAndItsOwnColours) {
  struct Case {
    int entry;
    std::vector<std::pair<std::string, int>> stored;
    int slot, damage, magazine;
    float recoil, reload;
  } cases[] = {
      // Only the base gun's key counts: the skin's own Damage key is arsenal display.
      {15, {{"0Damage", 50}, {"15Damage", 80}}, 2, 50, 14, 4.0f, 1.9f},
      {14, {{"14Damage", 80}}, 2, 30, 10, 2.0f, 1.6f},  // the template's pistol
      {41, {{"13Damage", 70}}, 15, 70, 120, 6.0f, 1.6f},
      {22, {{"4Damage", 80}}, 6, 80, 29, 7.0f, 1.45f},
      {38, {{"12Damage", 60}}, 14, 60, 16, 5.0f, 1.75f},
  };
  Level l;
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry));
    l.open([&](PrefsStore& p) {
      p.setInt(keys::currActiveGun, c.entry);
      for (auto& [key, value] : c.stored) p.setInt(key, value);
    });
    const WeaponUnit& w = *l.weapon(c.slot);
    EXPECT_EQ(w.damage, c.damage);
    EXPECT_EQ(w.bulletsLeft, c.magazine);
    EXPECT_EQ(w.bulletsPerClip, c.magazine);
    EXPECT_EQ(w.bulletsToReload, c.magazine);
    EXPECT_EQ(w.aimDirRecoilIncrease, c.recoil);
    EXPECT_EQ(w.reloadTime, c.reload);
    l.expectOnlyPainted(GunTable::baseGunOf(c.entry), c.entry);
  }
}

TEST(GunSpecs, ALevelWithoutARowKeepsTheScenesCombatValuesButStillGivesTheGuns) {
  Level l;
  // 90 and above are reachable by upgrading past the table.
  for (int level : {0, 29, 31, 35, 85, 90, 100, -30, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(level);
    l.open([&](PrefsStore& p) {
      p.setInt(keys::currActiveGun, 21);
      p.setInt(keys::gunKey(3, keys::Damage), level);
    });
    l.expectCombatValuesUntouched();
    EXPECT_EQ(l.held(), range(2, 5));
    EXPECT_EQ(l.set->firstWeapon, 5);
    l.expectOnlyPainted(3, 21);
  }
}

// A damaged store's index gives the first entry, as the arsenal screen shows it: a level with a
// weapon that kills, never the scene's empty hands.
TEST(GunSpecs, AnEquippedIndexOutsideTheListGivesTheFirstEntry) {
  Level l;
  for (int bad : {-1, 42, 43, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(bad);
    l.open([&](PrefsStore& p) {
      p.setInt(keys::currActiveGun, bad);
      p.setInt(keys::Grenade, 3);
    });
    EXPECT_EQ(l.weapon(kGrenade)->ammo, 3);
    EXPECT_EQ(l.held(), (std::set<int>{2, 4}));
    EXPECT_EQ(l.set->firstWeapon, 2);
    l.expectOnlyPainted(0, 0);
    EXPECT_EQ(l.e.log().count("GunSpecs: stored currActiveGun " + std::to_string(bad) +
                              " is no arsenal entry; using entry 0"),
              1);
  }
}

TEST(GunSpecs, StoredGrenadesLoadIntoTheGrenadeWeaponAndABrokenCountComesBackToZero) {
  struct Case {
    int stored, ammo, storedAfter;
  } cases[] = {{5, 5, 5}, {0, 0, 0}, {-3, 0, 0}, {INT_MIN, 0, 0}};
  Level l;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    l.open([&](PrefsStore& p) { p.setInt(keys::Grenade, c.stored); });
    EXPECT_EQ(l.weapon(kGrenade)->ammo, c.ammo);
    EXPECT_EQ(l.stored(keys::Grenade), c.storedAfter);
  }
}

// Fires the weapon in hand once, letting its fire period pass first.
bool fireAgain(Level& l) {
  l.e.stepSeconds(1.5);
  return l.set->CurrentWeaponBehaviorComponent->Fire();
}

TEST(GunSpecsCountdown, EachShotOfAMagazineGunLowersTheEquippedEntrysStockDownToZero) {
  Level l;
  l.open([](PrefsStore& p) {
    p.setInt(keys::currActiveGun, 16);  // a skin of gun 1
    p.setInt(keys::gunKey(1, keys::Damage), 30);
    p.setInt(keys::gunKey(16, keys::Amoo), 2);
    p.setInt(keys::gunKey(1, keys::Amoo), 50);
  });
  l.e.step();
  ASSERT_EQ(l.set->currentWeapon, 3);
  const std::string key = keys::gunKey(16, keys::Amoo);
  struct Shot {
    int loggedBefore, storedAfter, bulletsAfter;
  } shots[] = {{2, 1, 5}, {1, 0, 4}, {0, 0, 3}, {0, 0, 2}};
  for (const Shot& s : shots) {
    SCOPED_TRACE("after " + std::to_string(s.bulletsAfter) + " bullets left");
    l.e.log().clearCaptured();
    ASSERT_TRUE(fireAgain(l));
    EXPECT_EQ(l.e.log().count("Ammo: " + std::to_string(s.loggedBefore)), 1);
    EXPECT_EQ(l.stored(key), s.storedAfter);
    EXPECT_EQ(l.weapon(3)->bulletsLeft, s.bulletsAfter);
  }
  EXPECT_EQ(l.stored(keys::gunKey(1, keys::Amoo)), 50) << "a skin keeps its own stock";

  // A lower gun draws on the equipped entry's stock too.
  l.e.prefs().setInt(key, 7);
  ASSERT_TRUE(l.set->SelectWeapon(2));
  ASSERT_TRUE(fireAgain(l));
  EXPECT_EQ(l.stored(key), 6);
}

TEST(GunSpecsCountdown, ABrokenStockBelowZeroComesBackToZeroOnTheNextShot) {
  Level l;
  for (int broken : {-4, INT_MIN}) {
    SCOPED_TRACE(broken);
    l.open([&](PrefsStore& p) { p.setInt(keys::gunKey(0, keys::Amoo), broken); });
    l.e.step();
    ASSERT_TRUE(fireAgain(l));
    EXPECT_EQ(l.stored(keys::gunKey(0, keys::Amoo)), 0);
  }
}

TEST(GunSpecsCountdown, EachGrenadeLowersTheStoredCountWhichNeverGoesBelowZero) {
  Level l;
  l.open([](PrefsStore& p) { p.setInt(keys::Grenade, 2); });
  l.e.step();
  ASSERT_TRUE(l.set->SelectWeapon(kGrenade));
  WeaponUnit& g = *l.weapon(kGrenade);
  ASSERT_TRUE(fireAgain(l));
  EXPECT_EQ(l.stored(keys::Grenade), 1);
  EXPECT_EQ(g.ammo, 1);
  // The stored count runs out under the level (the weapon still holds one): it stays at zero.
  l.e.prefs().setInt(keys::Grenade, 0);
  ASSERT_TRUE(fireAgain(l));
  EXPECT_EQ(l.stored(keys::Grenade), 0);
  EXPECT_EQ(g.ammo, 0);
  EXPECT_FALSE(fireAgain(l)) << "nothing left to throw";
  EXPECT_EQ(l.stored(keys::Grenade), 0);
  EXPECT_EQ(l.e.log().count("Ammo: 0"), 0) << "a grenade is no magazine shot";
}

TEST(GunSpecsCountdown, OnlyThePlayersWeaponsCountAndNothingCountsOnceTheLoadoutIsGone) {
  Level l;
  l.open([](PrefsStore& p) { p.setInt(keys::gunKey(0, keys::Amoo), 9); });
  l.e.step();
  GameObject* stray = l.e.instantiateTemplate("Rifle");
  ASSERT_NE(stray, nullptr);
  ASSERT_TRUE(stray->getComponent<WeaponUnit>()->Fire());
  EXPECT_EQ(l.stored(keys::gunKey(0, keys::Amoo)), 9);

  l.e.destroy(*l.loadout);
  l.loadout = nullptr;
  ASSERT_TRUE(fireAgain(l));
  EXPECT_EQ(l.stored(keys::gunKey(0, keys::Amoo)), 9);
  EXPECT_FALSE(l.e.log().contains("Ammo:"));
}

TEST(GunSpecs, ASceneFileNamesThePartsAndMayPlaceTheLoadoutBeforeThePlayer) {
  Engine e{assetsConfig()};
  e.prefs().setInt(keys::currActiveGun, 14);
  e.prefs().setInt(keys::gunKey(0, keys::Amoo), 5);
  // A second loadout in the scene is ignored, so shots count once.
  std::string err;
  ASSERT_TRUE(e.loadSceneFromText("Hospital Map", R"({"objects": [
    {"name": "Loadout", "components": [{"type": "GunSpecs",
      "_Guns": [["Models/Pistol/Slide", "Models/Pistol/Grip"], []]}]},
    {"name": "Loadout2", "components": [{"type": "GunSpecs"}]},
    {"template": "Player"},
    {"name": "Models", "children": [{"name": "Pistol", "children": [
      {"name": "Slide", "components": [{"type": "MeshRenderer"}]},
      {"name": "Grip", "components": [{"type": "MeshRenderer"}]},
      {"name": "Trigger", "components": [{"type": "MeshRenderer"}]}]}]}
  ]})",
                                  &err))
      << err;
  e.step();
  WeaponSet* set = WeaponSet::instance.get();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->currentWeapon, 2);
  ASSERT_TRUE(set->weaponAt(4)->haveWeapon);
  GunTable t = GunTable::fromFile(GunTable::defaultPath(QL_SOURCE_DIR "/assets"), nullptr);
  auto colour = [&](const char* path) { return e.find(path)->getComponent<MeshRenderer>()->color; };
  // Parts the table does not name wear the body colour.
  EXPECT_EQ(colour("Models/Pistol/Slide"), t.entry(14)->material.color);
  EXPECT_EQ(colour("Models/Pistol/Grip"), t.entry(14)->material.color);
  EXPECT_EQ(colour("Models/Pistol/Trigger"), kUnpainted);
  EXPECT_EQ(e.log().count("GunSpecs: a second loadout in this scene is ignored"), 1);

  ASSERT_TRUE(set->CurrentWeaponBehaviorComponent->Fire());
  EXPECT_EQ(e.prefs().getInt(keys::gunKey(14, keys::Amoo), 0), 0);  // the skin's stock, empty
  EXPECT_EQ(e.prefs().getInt(keys::gunKey(0, keys::Amoo), 0), 5);
  EXPECT_EQ(e.log().count("Ammo: 0"), 1);
}

}  // namespace
}  // namespace ql
