/*
 * Checks the records behind the arsenal screen: how a Gun decides that it is unlocked or equipped,
 * and how skins and upgrades name their prefs keys. The first tests use a bare Gun or plain
 * records over an engine's store, without the screen. The later ones start Guns itself, once with
 * its balance table and once without, to see which values the entries end up with.
 */
#include <gtest/gtest.h>

#include "ArsenalFixture.h"
#include "game/arsenal/GunSkins.h"
#include "game/arsenal/GunTable.h"
#include "game/arsenal/GunUpgrades.h"

namespace ql {
namespace {

// One list entry on its own, with its scene price.
struct Entry {
  Engine e;
  Gun* gun = nullptr;
  Entry(int id, int scenePrice) {
    auto& o = e.createObject("Gun");
    // The object stays inactive until its number and price are set, so the component never wakes
    // with default values.
    o.setActive(false);
    gun = o.addComponent<Gun>();
    gun->_gunID = id;
    gun->_gunPrice = scenePrice;
    o.setActive(true);
  }
};

TEST(GunRecords, UnlockedFollowsTheStoredPriceAndEquippedTheStoredIndex) {
  struct Case {
    const char* name;
    int id, scenePrice;
    std::optional<int> storedPrice, storedEquipped;
    bool unlocked, equipped;
  } cases[] = {
      {"nothing stored, entry 0 is equipped", 0, 0, {}, {}, true, true},
      {"nothing stored, a priced entry is locked", 3, 2500, {}, {}, false, false},
      {"a stored price of 0 unlocks", 3, 2500, 0, {}, true, false},
      {"a negative stored price unlocks", 3, 2500, -7, {}, true, false},
      {"a stored price of 1 locks a free entry", 0, 0, 1, {}, false, true},
      {"the stored index is the equipped one", 7, 8000, {}, 7, false, true},
      {"another stored index", 0, 0, {}, 7, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entry en(c.id, c.scenePrice);
    // Written after the gun has woken: both getters consult the store on each call. A stored price
    // wins over the scene price, and 0 or less means unlocked. With no stored index, entry 0
    // counts as equipped.
    if (c.storedPrice) en.e.prefs().setInt(keys::priceKey(c.id), *c.storedPrice);
    if (c.storedEquipped) en.e.prefs().setInt(keys::CurrentEquipedGun, *c.storedEquipped);
    EXPECT_EQ(en.gun->isUnlocked(), c.unlocked);
    EXPECT_EQ(en.gun->isEquipped(), c.equipped);
  }
}

TEST(GunRecords, ThePriceSetterWritesTheEntrysOwnKey) {
  Entry en(20, 900);
  // The setter changes both the stored value and the field, so the two cannot drift apart.
  en.gun->setGunPrice(0);
  EXPECT_EQ(en.e.prefs().getInt("price20", -1), 0);
  EXPECT_EQ(en.gun->_gunPrice, 0);
  // The equip setter keeps the flag but the getter reads only the store.
  en.gun->setIsEquipped(true);
  EXPECT_TRUE(en.gun->_isEquipped);
  // No index is stored, so entry 0 is the equipped one, whatever entry 20's flag says.
  EXPECT_FALSE(en.gun->isEquipped());
}

TEST(GunRecords, SkinAndUpgradeKeysAreComposedFromTheGunsOwnNumber) {
  Engine e;
  PrefsStore& p = e.prefs();
  GunSkins skin{13, "Chrome", 900, "", false};
  // InitSkins must run first, because it composes the key under which the price is read and
  // written: "skin", the gun's number and the skin's name.
  skin.InitSkins(p);
  EXPECT_EQ(skin._skinID, "skin13Chrome");
  EXPECT_EQ(skin.gunSkinPrice(p), 900);
  EXPECT_FALSE(skin.isSkinPurchased(p));
  skin.setGunSkinPrice(p, 0);
  EXPECT_EQ(p.getInt("skin13Chrome", -1), 0);
  EXPECT_TRUE(skin.isSkinPurchased(p));

  GunUpgrades up{3, "", 1, 5, 250, false};
  up.InitUpgrades(p);
  EXPECT_EQ(up._gunUpgradeID, "upgrade3");
  EXPECT_TRUE(up._gunHasUpgrade);
  EXPECT_EQ(up.gunUpgradePrice(p), 250);
  // Level 5 is this record's maximum, so no upgrade remains and the price reads 0 instead of 250.
  up.setGunUpgradeLevel(p, 5);
  EXPECT_EQ(p.getInt("upgrade3"), 5);
  EXPECT_FALSE(up.gunHasUpgrade(p));
  EXPECT_EQ(up.gunUpgradePrice(p), 0);

  // Skins keep their own per-entry keys.
  EXPECT_EQ(keys::gunKey(14, keys::Amoo), "14Amoo");
  EXPECT_EQ(keys::gunKey(41, keys::FirstTimeAmoo), "41FirstTimeAmoo");
}

TEST(GunRecords, TheScreenGivesEachBaseGunItsSkinAndUpgradeRecords) {
  test::Arsenal a;
  Gun* g = a.gun(2);
  ASSERT_EQ(g->_skins.size(), 2u);
  EXPECT_EQ(g->_skins[0]._gunID, 2);
  // Base gun k owns entries 14 + 2k and 15 + 2k, hence 18 and 19 for gun 2. The expected values
  // come from the table, so changing its prices does not break the test.
  EXPECT_EQ(g->_skins[0]._gunSkinPrice, a.guns->table().entry(18)->price);
  EXPECT_EQ(g->_skins[1]._skinID, a.guns->table().entry(19)->skinId);
  ASSERT_EQ(g->_gunUpgrades.size(), 1u);
  EXPECT_EQ(g->_gunUpgrades[0]._upgradeMaxLevel, 5);
  EXPECT_TRUE(a.gun(18)->_skins.empty());
}

TEST(GunRecords, AMissingBalanceTableKeepsTheSceneValuesWithOneMessage) {
  Engine e{test::assetsConfig()};
  auto& o = e.createObject("Arsenal");
  // Guns must not wake before the table path and the gun list are in place.
  o.setActive(false);
  auto* guns = o.addComponent<Guns>();
  guns->balanceTable = "config/no-such-table.json";
  auto& entry = e.createObject("Gun00", &o);
  auto* g = entry.addComponent<Gun>();
  g->_gunName = "Scene Pistol";
  g->GunDamage = 50;
  guns->_myGuns = {Ref<Gun>(g)};
  o.setActive(true);
  e.step();
  EXPECT_EQ(g->_gunName, "Scene Pistol");
  // The scene's 50 is stored as the starting Damage, so a missing table still leaves a usable
  // entry.
  EXPECT_EQ(e.prefs().getInt(keys::gunKey(0, keys::Damage)), 50);
  EXPECT_EQ(
      e.log().count("Guns: " + std::string(QL_SOURCE_DIR) +
                    "/assets/config/no-such-table.json: cannot read the gun table; the entries keep their "
                    "scene values"),
      1);
  guns->UpgradeAmoo();  // no table: no pack, nothing charged, no crash
}

}  // namespace
}  // namespace ql
