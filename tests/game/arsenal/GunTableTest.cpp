/*
 * Checks the gun table from two sides: the shipped data must load with the expected numbers, and
 * damaged copies of it must be refused. The value tests load the shipped file and compare lookups
 * with figures written out here, so a change to those figures in the data needs the same change
 * here. The refusal test parses the JSON, spoils it in memory and loads the resulting text.
 * Lookups outside the data answer with nullptr, -1 or an empty optional.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/arsenal/GunTable.h"
#include "game/progress/PrefKeys.h"

namespace ql {
namespace {

const std::string kPath = GunTable::defaultPath(QL_SOURCE_DIR "/assets");

// Parses the file anew on each call, so a caller may change the result freely. An unreadable file
// gives empty text, which makes parse throw and so fails the calling test.
nlohmann::json shippedJson() {
  std::ifstream in(kPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

TEST(GunTable, TheShippedTableHoldsFortyTwoEntriesWithDamageThirtyForEveryBaseGun) {
  std::string err;
  GunTable t = GunTable::fromFile(kPath, &err);
  ASSERT_TRUE(t.loaded()) << err;
  for (int i = 0; i < GunTable::kEntries; ++i) {
    const GunEntry* e = t.entry(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, i);
    EXPECT_FALSE(e->name.empty());
    EXPECT_EQ(e->damage, 30) << "every entry must reach the loadout's rows by upgrades of 10";
    // Five upgrades of 10 keep every stat on its 0..100 bar.
    EXPECT_LE(std::max({e->accuracy, e->reload, e->magzine}) + 50, 100) << i;
  }
  EXPECT_EQ(t.entry(0)->price, 0);  // the starting gun is owned
  for (int k = 0; k < GunTable::kBaseGuns; ++k) {
    const GunEntry* base = t.entry(k);
    // Each base gun owns two neighbouring skins after the 14 base entries: gun 0 has 14 and 15,
    // gun 13 has 40 and 41, the last of the 42.
    for (int s : {14 + 2 * k, 15 + 2 * k}) {
      const GunEntry* skin = t.entry(s);
      EXPECT_EQ(skin->accuracy, base->accuracy) << s;
      EXPECT_EQ(skin->upgradePrice, base->upgradePrice) << s;
      EXPECT_FALSE(skin->skinId.empty());
      EXPECT_NE(skin->material.pattern + skin->skinId, base->material.pattern) << s;
    }
    EXPECT_NE(t.entry(14 + 2 * k)->material.pattern, t.entry(15 + 2 * k)->material.pattern);
    // Slots follow the gun number, so guns 0 to 13 fill slots 2 to 15 and stay clear of the
    // grenade slot, 18.
    EXPECT_EQ(t.baseGun(k)->weaponSlot, k + 2);
    EXPECT_FALSE(t.baseGun(k)->model.empty());
  }
  // Prices rise from the pistols to the heavy weapons.
  for (int k = 1; k < GunTable::kBaseGuns; ++k) EXPECT_GT(t.entry(k)->price, t.entry(k - 1)->price);
}

TEST(GunTable, LoadoutRows) {
  GunTable t = GunTable::fromFile(kPath, nullptr);
  ASSERT_TRUE(t.loaded());
  // The empty cases are levels without a row (90 and 0), a skin (14) and a negative number. A skin
  // has no magazine under its own number, so callers must go through baseGunOf first.
  struct Case {
    int base, level;
    std::optional<int> mag;
  } mags[] = {{0, 30, 10},           {0, 50, 14},           {4, 80, 29},          {12, 60, 16},
              {13, 30, 80},          {0, 90, std::nullopt}, {0, 0, std::nullopt}, {14, 30, std::nullopt},
              {-1, 30, std::nullopt}};
  for (const Case& c : mags) EXPECT_EQ(t.magazine(c.base, c.level), c.mag) << c.base << " at " << c.level;
  EXPECT_EQ(t.baseGun(0)->slotsGiven, (std::vector<int>{2, 4}));
  EXPECT_EQ(t.baseGun(1)->slotsGiven, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(t.baseGun(5)->slotsGiven, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(t.grenadeSlot(), 18);
  const LevelRow* r50 = t.levelRow(50);
  ASSERT_NE(r50, nullptr);
  EXPECT_EQ(r50->aimDirRecoilIncrease, 4.0f);
  EXPECT_EQ(r50->reloadTime, 1.9f);
  EXPECT_EQ(t.levelRow(90), nullptr);
  EXPECT_EQ(t.highestLevel(), 80);
}

// What one ammunition purchase adds to the shown entry, by the equipped gun's Damage level: the
// shipped table cell for cell. Entries 6 and 13 and the skins after 14 sell none.
TEST(GunTable, TheShippedAmmunitionPacks) {
  GunTable t = GunTable::fromFile(kPath, nullptr);
  ASSERT_TRUE(t.loaded());
  using Row = std::array<int, 6>;  // at 30, 40, 50, 60, 70, 80
  // A number left out of this map is itself an expectation: the loop turns it into nullopt.
  // Columns follow the levels, so entry 4 at level 50 reads column 2, which is 20.
  const std::map<int, Row> packs = {
      {0, {6, 8, 10, 12, 14, 16}},        {1, {8, 10, 12, 14, 16, 18}},      {2, {30, 35, 40, 45, 50, 55}},
      {3, {25, 30, 35, 40, 45, 50}},      {4, {14, 17, 20, 23, 26, 29}},     {5, {19, 22, 25, 28, 31, 34}},
      {7, {30, 35, 40, 45, 50, 55}},      {8, {80, 90, 100, 110, 120, 130}}, {9, {10, 12, 14, 16, 18, 20}},
      {10, {8, 10, 12, 14, 16, 18}},      {11, {35, 40, 45, 50, 55, 60}},    {12, {10, 12, 14, 16, 18, 20}},
      {14, {80, 90, 100, 110, 120, 130}},
  };
  const int levels[] = {30, 40, 50, 60, 70, 80};
  for (int entry = -1; entry <= GunTable::kEntries; ++entry) {
    const auto row = packs.find(entry);
    for (int r = 0; r < 6; ++r) {
      const std::optional<int> want =
          row == packs.end() ? std::nullopt : std::optional<int>(row->second[static_cast<size_t>(r)]);
      EXPECT_EQ(t.ammoIncrement(entry, levels[r]), want) << "entry " << entry << " at " << levels[r];
    }
    // Levels must match a row exactly: 29 is not rounded up to 30, nor 35 down to it.
    for (int level : {0, 29, 35, 90})
      EXPECT_EQ(t.ammoIncrement(entry, level), std::nullopt) << "entry " << entry << " at " << level;
  }
}

TEST(GunTable, EntryNumbersOutsideTheListReadNothing) {
  GunTable t = GunTable::fromFile(kPath, nullptr);
  for (int bad : {-1, 42, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(t.entry(bad), nullptr) << bad;
    EXPECT_EQ(GunTable::baseGunOf(bad), -1) << bad;
  }
  EXPECT_EQ(t.baseGun(14), nullptr);
  // From 14 on, the base is (entry - 14) / 2 rounded down: 16 gives 1, and both 40 and 41 give 13.
  struct Case {
    int entry, base;
  } cases[] = {{0, 0}, {13, 13}, {14, 0}, {15, 0}, {16, 1}, {40, 13}, {41, 13}};
  for (const Case& c : cases) EXPECT_EQ(GunTable::baseGunOf(c.entry), c.base) << c.entry;
  // The loadout reads a skin's level under its base gun's key.
  EXPECT_EQ(keys::gunKey(GunTable::baseGunOf(15), keys::Damage), "0Damage");
  EXPECT_EQ(keys::gunKey(GunTable::baseGunOf(41), keys::Damage), "13Damage");
}

TEST(GunTable, BadDataGivesOneMessageNamingThePlaceAndAnEmptyTable) {
  using json = nlohmann::json;
  // spoil damages a valid copy of the shipped data, and where is text the error must contain, so a
  // case fails if the loader refuses the data for some other reason.
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    const char* where;
  } cases[] = {
      {"a gun missing", [](json& j) { j["guns"].erase(13); }, "expected the 14 base guns"},
      {"a skin missing", [](json& j) { j["skins"].erase(0); }, "expected the 28 skins"},
      {"ids out of order", [](json& j) { j["guns"][3]["id"] = 4; }, "guns[3]: id 4"},
      {"a negative price", [](json& j) { j["guns"][2]["price"] = -10; }, "guns[2], field \"price\""},
      {"a price past 32 bits", [](json& j) { j["skins"][5]["price"] = 3000000000LL; },
       "skins[5], field \"price\""},
      {"a text for a number", [](json& j) { j["guns"][1]["ammo"] = "lots"; }, "guns[1], field \"ammo\""},
      {"a short magazine row", [](json& j) { j["guns"][4]["magazine"].erase(5); },
       "guns[4], field \"magazine\""},
      {"a short ammunition row", [](json& j) { j["guns"][0]["ammoPack"].erase(0); },
       "guns[0], field \"ammoPack\""},
      {"an unknown key", [](json& j) { j["guns"][0]["colour"] = 1; }, "unknown key \"colour\""},
      {"an unknown pattern", [](json& j) { j["skins"][0]["material"]["pattern"] = "plaid"; },
       "unknown pattern"},
      {"a bad colour", [](json& j) { j["skins"][1]["material"]["color"] = "red"; }, "#rrggbb"},
      {"the own slot not given",
       [](json& j) {
         // Gun 3 has weapon slot 5, which this list leaves out.
         j["guns"][3]["slotsGiven"] = {2, 3};
       },
       "own weapon slot"},
      {"a gun in the grenade slot",
       [](json& j) {
         // Both fields move together so that the gun still gives its own slot; otherwise the
         // own-slot rule could refuse the data first and hide the grenade rule.
         j["guns"][13]["weaponSlot"] = 18;
         j["guns"][13]["slotsGiven"] = {18};
       },
       "grenade slot"},
      {"levels out of order", [](json& j) { j["levels"][2] = 20; }, "levels must rise"},
      {"a zero reload time", [](json& j) { j["reloadTime"][0] = 0; }, "reloadTime"},
      {"a box without size", [](json& j) { j["guns"][0]["model"][0].erase("size"); }, "model[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json j = shippedJson();
    c.spoil(j);
    std::string err;
    GunTable t = GunTable::fromText(j.dump(), "guns.json", &err);
    EXPECT_FALSE(t.loaded());
    EXPECT_EQ(t.entry(0), nullptr);
    EXPECT_EQ(t.ammoIncrement(0, 30), std::nullopt);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with the name passed to fromText.
    EXPECT_EQ(err.rfind("guns.json: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.where), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
  std::string err;
  // Text cut off inside an array must come back as a message too; a parse exception escaping
  // fromText would fail the test.
  EXPECT_FALSE(GunTable::fromText("{\"levels\": [", "guns.json", &err).loaded());
  EXPECT_NE(err.find("not valid JSON"), std::string::npos);
  EXPECT_FALSE(GunTable::fromFile("/nonexistent/guns.json", &err).loaded());
  EXPECT_NE(err.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace ql
