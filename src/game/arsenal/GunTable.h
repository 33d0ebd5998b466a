#pragma once
// The arsenal's balance table (assets/config/guns.json): the 42 list entries (14 base guns, two
// skins each) with their names, prices, starting stats, ammunition, first upgrade price, icons and
// materials; per base gun its weapon slot, the slots it gives, its magazine per Damage level and
// its model as boxes; the recoil growth and reload time per level. The arsenal screen and the
// level loadout read the same file, so a number is changed in one place.
//
// A bad file is reported once (file, entry, field) and yields an empty table: the arsenal keeps
// its scene values, buying ammunition adds nothing, and the loadout leaves the weapons as the
// scene sets them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

// How a skin (or a base gun) paints its model: a main colour, an accent colour, a pattern
// ("plain", "camo", "stripes", "digital", "hex" or "marble") and a finish ("paint", or "chrome"
// for polished metal).
struct GunMaterial {
  Color color{1, 1, 1, 1};
  Color accent{0, 0, 0, 1};
  std::string pattern = "plain";
  std::string finish = "paint";
};

// One box of a gun model, in the model's own metres (x right, y up, z forward along the barrel).
// `paint` picks the colour: "body" (material colour), "accent" (material accent) or "metal".
struct GunBox {
  std::string part;
  Vec3 size;
  Vec3 at;
  std::string paint = "body";
};

// One list entry, as the scene would set it on its `Gun`.
struct GunEntry {
  int id = 0;
  std::string name;
  std::string skinId;  // empty for a base gun
  int price = 0;
  int damage = 0, accuracy = 0, reload = 0, magzine = 0;
  int ammo = 0;
  int upgradePrice = 0;
  int upgradeNo = 0;
  std::string iconMain, iconSmall;
  GunMaterial material;
  // Rounds one ammunition purchase adds, per Damage level row; empty: the entry sells none.
  std::vector<int> ammoPack;
};

// What a base gun is in a level.
struct BaseGun {
  int weaponSlot = 0;
  std::vector<int> slotsGiven;
  std::array<int, 6> magazine{};  // per Damage level row
  std::vector<GunBox> model;
};

// The in-level values of one Damage level, the same for every gun.
struct LevelRow {
  int level = 0;
  float aimDirRecoilIncrease = 0;
  float reloadTime = 0;
};

class GunTable {
 public:
  static constexpr int kEntries = 42;
  static constexpr int kBaseGuns = 14;
  static constexpr int kLevelRows = 6;
  static constexpr int kMaxWeaponSlot = 63;

  // The table's place under the assets folder.
  static std::string defaultPath(const std::string& assetsDir) { return assetsDir + "/config/guns.json"; }
  // An empty table and one message in `error` when the file is missing or bad.
  static GunTable fromFile(const std::string& path, std::string* error);
  static GunTable fromText(std::string_view text, std::string_view source, std::string* error);

  // Entry numbers: 0..13 base guns; 14 + 2k and 15 + 2k the skins of base gun k.
  static bool validEntry(int entry) { return entry >= 0 && entry < kEntries; }
  static bool isSkin(int entry) { return entry >= kBaseGuns && entry < kEntries; }
  // The base gun of an entry (itself for a base gun), -1 outside 0..41.
  static int baseGunOf(int entry);

  bool loaded() const { return !entries_.empty(); }
  const GunEntry* entry(int id) const;  // nullptr outside 0..41 or when not loaded
  const BaseGun* baseGun(int k) const;  // nullptr outside 0..13 or when not loaded
  // Row 0..5 of a Damage level (30, 40, ... 80), -1 for a level without a row.
  int levelRowIndex(int damageLevel) const;
  const LevelRow* levelRow(int damageLevel) const;
  // Rounds one purchase adds to `entry` at `damageLevel`; none for an entry that sells none or a
  // level without a row.
  std::optional<int> ammoIncrement(int entry, int damageLevel) const;
  // Magazine size of base gun k at `damageLevel`; none outside the table.
  std::optional<int> magazine(int baseGunIndex, int damageLevel) const;
  int grenadeSlot() const { return grenadeSlot_; }
  // The highest Damage level with a row (80), 0 when not loaded.
  int highestLevel() const { return loaded() ? levels_.back().level : 0; }

 private:
  friend struct GunTableParser;
  std::vector<GunEntry> entries_;
  std::vector<BaseGun> baseGuns_;
  std::array<LevelRow, kLevelRows> levels_{};
  int grenadeSlot_ = 18;
};

}  // namespace ql
