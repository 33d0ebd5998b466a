/*
 * Turns the balance JSON into the rows that the arsenal and the level loadout look up. fromFile
 * reads the whole file and passes it to fromText, which lets one GunTableParser fill a new table
 * and hands that table out only if parsing succeeds; otherwise the caller gets an empty one.
 * Parsing takes the level rows first, then the base guns, then the skins, because a skin starts as
 * a copy of its base gun. The lookups answer a bad index or an empty table with nullptr, -1 or
 * nullopt, so callers test the result instead of the arguments.
 */
#include "game/arsenal/GunTable.h"

#include <climits>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ql {

using json = nlohmann::json;

// Skins follow the base guns in pairs, so halving the offset finds the owner: entry 17 gives (17 -
// 14) / 2 = 1 and entry 41 gives 13. This is plain arithmetic and works without a loaded table.
int GunTable::baseGunOf(int entry) {
  if (entry >= 0 && entry < kBaseGuns) return entry;
  if (isSkin(entry)) return (entry - kBaseGuns) / 2;
  return -1;
}

// The size check also covers the empty table, which refuses every id. The pointer leads into this
// table's own vector, so it must not be kept after the table is destroyed or assigned again.
const GunEntry* GunTable::entry(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(id)];
}

const BaseGun* GunTable::baseGun(int k) const {
  if (k < 0 || static_cast<size_t>(k) >= baseGuns_.size()) return nullptr;
  return &baseGuns_[static_cast<size_t>(k)];
}

int GunTable::levelRowIndex(int damageLevel) const {
  // The row array exists even in an empty table, with its levels at 0. Without this check a Damage
  // level of 0 would match row 0 there.
  if (!loaded()) return -1;
  // Levels must match exactly: with rows 30 and 40, a level of 35 gives -1 and is not rounded to a
  // neighbour.
  for (int r = 0; r < kLevelRows; ++r)
    if (levels_[static_cast<size_t>(r)].level == damageLevel) return r;
  return -1;
}

const LevelRow* GunTable::levelRow(int damageLevel) const {
  int r = levelRowIndex(damageLevel);
  return r < 0 ? nullptr : &levels_[static_cast<size_t>(r)];
}

std::optional<int> GunTable::ammoIncrement(int id, int damageLevel) const {
  const GunEntry* e = entry(id);
  int r = levelRowIndex(damageLevel);
  // An entry that sells no ammunition has an empty ammoPack, so it fails the size test for any row
  // and ends in nullopt like an unknown level.
  if (!e || r < 0 || static_cast<size_t>(r) >= e->ammoPack.size()) return std::nullopt;
  return e->ammoPack[static_cast<size_t>(r)];
}

std::optional<int> GunTable::magazine(int k, int damageLevel) const {
  const BaseGun* g = baseGun(k);
  int r = levelRowIndex(damageLevel);
  if (!g || r < 0) return std::nullopt;
  // The row needs no upper check here, because levelRowIndex stays below kLevelRows, which is also
  // the length of the magazine array.
  return g->magazine[static_cast<size_t>(r)];
}

// Reads the file strictly: every key known, every number in range, so a typo in the balance table
// is caught at load instead of showing up as a free gun.
struct GunTableParser {
  // Put in front of each message; the path when the table came from fromFile.
  std::string source;
  std::string error;

  // Keeps the first message and ignores later ones. The constant false lets a check report and
  // give up in one return statement.
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = source + ": " + where + ": " + what;
    return false;
  }

  // Walks the keys the object has, so it finds misspelt and extra keys but not absent ones, which
  // the field readers refuse. Callers make sure that o is an object first.
  bool keysKnown(const json& o, const std::string& where, std::initializer_list<const char*> known) {
    for (auto& [k, _] : o.items()) {
      bool ok = false;
      for (const char* n : known) ok = ok || k == n;
      if (!ok) return fail(where, "unknown key \"" + k + "\"");
    }
    return true;
  }

  // Writes out only on success. The limits passed in this parser lie within int, so the final cast
  // loses nothing.
  bool integerValue(const json& v, const std::string& where, long long lo, long long hi, int& out) {
    // An unsigned value above LLONG_MAX is turned away before the signed read, where it would
    // wrap: 18446744073709551615 would come out as -1. A number written as 3.0 is a float to the
    // JSON library and is refused too.
    bool isInt =
        v.is_number_integer() && !(v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX);
    if (!isInt || v.get<long long>() < lo || v.get<long long>() > hi)
      return fail(where, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(v.get<long long>());
    return true;
  }

  bool integer(const json& o, const char* key, const std::string& where, long long lo, long long hi,
               int& out) {
    // The key must be tested first, because operator[] on a const JSON object is undefined for an
    // absent key.
    if (!o.contains(key)) return fail(where, std::string("missing \"") + key + "\"");
    return integerValue(o[key], where + ", field \"" + key + "\"", lo, hi, out);
  }

  // Accepts whole numbers as well as fractions. The range is tested in double, before the value is
  // narrowed to float.
  bool number(const json& v, const std::string& where, double lo, double hi, float& out) {
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
      return fail(where, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<float>(v.get<double>());
    return true;
  }

  // An absent key, a value of another type and an empty string all fail with the same message, and
  // out then keeps what it held.
  bool text(const json& o, const char* key, const std::string& where, std::string& out) {
    if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty())
      return fail(where + ", field \"" + key + "\"", "expected a non-empty text");
    out = o[key].get<std::string>();
    return true;
  }

  bool colour(const json& o, const char* key, const std::string& where, Color& out) {
    std::string s;
    if (!text(o, key, where, s)) return false;
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    bool ok = s.size() == 7 && s[0] == '#';
    int v[6] = {};
    // The loop ends at the first character that is no hex digit, and the length test before it
    // keeps s[i + 1] inside the string.
    for (size_t i = 0; ok && i < 6; ++i) ok = (v[i] = hex(s[i + 1])) >= 0;
    if (!ok) return fail(where + ", field \"" + key + "\"", "expected a colour \"#rrggbb\"");
    // Two digits make one channel from 0 to 1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.502. Alpha is not part of the text and is fixed at 1.
    out = {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f, 1.0f};
    return true;
  }

  // Both counts are inclusive. A bad element is reported with its index, such as field
  // "magazine"[2], and out then holds just the elements before it.
  bool ints(const json& o, const char* key, const std::string& where, size_t minCount, size_t maxCount,
            long long lo, long long hi, std::vector<int>& out) {
    std::string w = where + ", field \"" + key + "\"";
    if (!o.contains(key) || !o[key].is_array() || o[key].size() < minCount || o[key].size() > maxCount)
      return fail(w,
                  "expected a list of " +
                      (minCount == maxCount ? std::to_string(minCount)
                                            : std::to_string(minCount) + " to " + std::to_string(maxCount)) +
                      " integers");
    out.clear();
    for (size_t i = 0; i < o[key].size(); ++i) {
      int v = 0;
      if (!integerValue(o[key][i], w + "[" + std::to_string(i) + "]", lo, hi, v)) return false;
      out.push_back(v);
    }
    return true;
  }

  // The three numbers are collected in f first, so out changes only when all of them pass.
  bool vec3(const json& v, const std::string& where, double lo, double hi, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return fail(where, "expected [x, y, z]");
    float f[3];
    for (size_t i = 0; i < 3; ++i)
      if (!number(v[i], where, lo, hi, f[i])) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }

  bool material(const json& o, const std::string& where, GunMaterial& m) {
    std::string w = where + ", field \"material\"";
    if (!o.contains("material") || !o["material"].is_object())
      return fail(w, "expected {\"color\", \"accent\", \"pattern\"}");
    const json& j = o["material"];
    if (!keysKnown(j, w, {"color", "accent", "pattern", "finish"})) return false;
    if (!colour(j, "color", w, m.color) || !colour(j, "accent", w, m.accent) ||
        !text(j, "pattern", w, m.pattern))
      return false;
    // The finish is optional: painted unless the entry says it is polished metal.
    if (j.contains("finish") && !text(j, "finish", w, m.finish)) return false;
    if (m.finish != "paint" && m.finish != "chrome")
      return fail(w + ", field \"finish\"", "expected \"paint\" or \"chrome\"");
    // The accepted pattern names are this list; a new pattern has to be added here before the
    // table may use it.
    for (const char* p : {"plain", "camo", "stripes", "digital", "hex", "marble"})
      if (m.pattern == p) return true;
    return fail(w + ", field \"pattern\"", "unknown pattern \"" + m.pattern + "\"");
  }

  // Two shapes are valid: an empty list for an entry that sells no ammunition, or one amount of at
  // least 1 for each level row.
  bool ammoPack(const json& o, const std::string& where, std::vector<int>& out) {
    std::string w = where + ", field \"ammoPack\"";
    if (!o.contains("ammoPack") || !o["ammoPack"].is_array() ||
        (!o["ammoPack"].empty() && o["ammoPack"].size() != GunTable::kLevelRows))
      return fail(w, "expected an empty list or 6 integers");
    // Clearing matters for a skin, which arrives here with the pack copied from its base gun: an
    // empty list has to remove that pack, not leave it in place.
    return o["ammoPack"].empty()
               ? (out.clear(), true)
               : ints(o, "ammoPack", where, GunTable::kLevelRows, GunTable::kLevelRows, 1, 100000, out);
  }

  bool box(const json& j, const std::string& where, GunBox& b) {
    if (!j.is_object()) return fail(where, "expected a box {\"part\", \"size\", \"at\", \"paint\"}");
    if (!keysKnown(j, where, {"part", "size", "at", "paint"}) || !text(j, "part", where, b.part) ||
        !text(j, "paint", where, b.paint))
      return false;
    if (b.paint != "body" && b.paint != "accent" && b.paint != "metal")
      return fail(where + ", field \"paint\"", "expected \"body\", \"accent\" or \"metal\"");
    if (!j.contains("size")) return fail(where, "missing \"size\"");
    // The lower limit of 0.001 keeps a box from being flat or inside out, while its position below
    // may be negative.
    if (!vec3(j["size"], where + ", field \"size\"", 0.001, 10.0, b.size)) return false;
    return j.contains("at") ? vec3(j["at"], where + ", field \"at\"", -10.0, 10.0, b.at)
                            : fail(where, "missing \"at\"");
  }

  // Reads the fields that base guns and skins share. The chain stops at the first failure, so the
  // message names the first bad field in this order.
  bool common(const json& o, const std::string& where, GunEntry& e) {
    return text(o, "name", where, e.name) && integer(o, "price", where, 0, INT_MAX, e.price) &&
           integer(o, "ammo", where, 0, 1000000, e.ammo) && text(o, "iconMain", where, e.iconMain) &&
           text(o, "iconSmall", where, e.iconSmall) && material(o, where, e.material) &&
           ammoPack(o, where, e.ammoPack);
  }

  // One JSON object fills two records: e takes what the arsenal lists, g what a level needs.
  bool baseGun(const json& o, int index, GunEntry& e, BaseGun& g) {
    std::string where = "guns[" + std::to_string(index) + "]";
    if (!o.is_object()) return fail(where, "expected an object");
    if (!keysKnown(o, where,
                   {"id", "name", "price", "damage", "accuracy", "reload", "magzine", "ammo", "upgradePrice",
                    "upgradeNo", "iconMain", "iconSmall", "material", "ammoPack", "weaponSlot", "slotsGiven",
                    "magazine", "model"}))
      return false;
    if (!integer(o, "id", where, 0, INT_MAX, e.id)) return false;
    // The lookups use the id directly as a vector index, so an entry that stands in the wrong
    // place would be found under another gun's number.
    if (e.id != index)
      return fail(where, "id " + std::to_string(e.id) + " stands at position " + std::to_string(index));
    std::vector<int> mag;
    if (!common(o, where, e) || !integer(o, "damage", where, 0, 1000, e.damage) ||
        !integer(o, "accuracy", where, 0, 1000, e.accuracy) ||
        !integer(o, "reload", where, 0, 1000, e.reload) ||
        !integer(o, "magzine", where, 0, 1000, e.magzine) ||
        !integer(o, "upgradePrice", where, 0, INT_MAX, e.upgradePrice) ||
        !integer(o, "upgradeNo", where, 0, 6, e.upgradeNo) ||
        !integer(o, "weaponSlot", where, 0, GunTable::kMaxWeaponSlot, g.weaponSlot) ||
        !ints(o, "slotsGiven", where, 1, GunTable::kMaxWeaponSlot + 1, 0, GunTable::kMaxWeaponSlot,
              g.slotsGiven) ||
        !ints(o, "magazine", where, GunTable::kLevelRows, GunTable::kLevelRows, 1, 100000, mag))
      return false;
    for (size_t r = 0; r < mag.size() && r < g.magazine.size(); ++r) g.magazine[r] = mag[r];
    // The gun's own slot has to be among the slots it gives: weaponSlot 5 with slotsGiven [4, 6]
    // is refused, with [4, 5] it passes.
    bool ownSlot = false;
    for (int s : g.slotsGiven) ownSlot = ownSlot || s == g.weaponSlot;
    if (!ownSlot) return fail(where + ", field \"slotsGiven\"", "does not give the gun's own weapon slot");
    if (!o.contains("model") || !o["model"].is_array() || o["model"].empty())
      return fail(where + ", field \"model\"", "expected a list of boxes");
    for (size_t b = 0; b < o["model"].size(); ++b) {
      // The box is appended first so that its defaults are there to be filled in. If it fails, the
      // half-read model is dropped together with parse's local vectors.
      g.model.emplace_back();
      if (!box(o["model"][b], where + ", model[" + std::to_string(b) + "]", g.model.back())) return false;
    }
    return true;
  }

  // The position decides the id and the id decides the base gun: skins[5] must carry id 14 + 5 =
  // 19 and belongs to base gun (19 - 14) / 2 = 2.
  bool skin(const json& o, int index, const std::vector<GunEntry>& bases, GunEntry& e) {
    int id = GunTable::kBaseGuns + index;
    std::string where = "skins[" + std::to_string(index) + "]";
    if (!o.is_object()) return fail(where, "expected an object");
    // Stat keys such as "damage" are not in this list, so a skin that tries to set its own is
    // refused instead of being quietly ignored.
    if (!keysKnown(
            o, where,
            {"id", "skinId", "name", "price", "ammo", "iconMain", "iconSmall", "material", "ammoPack"}))
      return false;
    int given = 0;
    if (!integer(o, "id", where, 0, INT_MAX, given)) return false;
    if (given != id) return fail(where, "id " + std::to_string(given) + " should be " + std::to_string(id));
    int k = GunTable::baseGunOf(id);
    if (k < 0 || static_cast<size_t>(k) >= bases.size()) return fail(where, "no base gun");
    // A skin shares its base gun's stats and upgrade track; only its looks, price and stock differ.
    e = bases[static_cast<size_t>(k)];
    // The copy brought the base gun's id with it, so the skin's own id has to be set again
    // afterwards.
    e.id = id;
    return text(o, "skinId", where, e.skinId) && common(o, where, e);
  }

  bool levels(const json& doc, GunTable& t) {
    std::vector<int> lv;
    if (!ints(doc, "levels", "table", GunTable::kLevelRows, GunTable::kLevelRows, 0, 100000, lv))
      return false;
    // Checking both lengths up front makes the index r valid for either list in the loop below.
    for (const char* key : {"aimDirRecoilIncrease", "reloadTime"})
      if (!doc.contains(key) || !doc[key].is_array() || doc[key].size() != GunTable::kLevelRows)
        return fail(std::string("table, field \"") + key + "\"", "expected a list of 6 numbers");
    for (size_t r = 0; r < GunTable::kLevelRows; ++r) {
      // Strictly rising levels mean that a level matches at most one row and that the last row is
      // the highest, which highestLevel relies on.
      if (r > 0 && lv[r] <= lv[r - 1]) return fail("table, field \"levels\"", "levels must rise");
      LevelRow& row = t.levels_[r];
      row.level = lv[r];
      // Built in steps: GCC 12 at -O3 reports a false -Wrestrict on "[" + to_string(r) + "]".
      std::string i = "[";
      i += std::to_string(r);
      i += ']';
      if (!number(doc["aimDirRecoilIncrease"][r], "table, field \"aimDirRecoilIncrease\"" + i, 0.0, 1000.0,
                  row.aimDirRecoilIncrease) ||
          !number(doc["reloadTime"][r], "table, field \"reloadTime\"" + i, 0.01, 60.0, row.reloadTime))
        return false;
    }
    return true;
  }

  bool parse(std::string_view textIn, GunTable& t) {
    json doc;
    // The library throws on malformed text; the catch turns that into an ordinary message, like
    // the other failures.
    try {
      doc = json::parse(textIn.begin(), textIn.end());
    } catch (const json::exception& e) {
      return fail("file", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object())
      return fail("file", "a gun table is {\"levels\", ..., \"guns\": [...], \"skins\": [...]}");
    if (!keysKnown(doc, "table",
                   {"levels", "aimDirRecoilIncrease", "reloadTime", "grenadeSlot", "guns", "skins"}) ||
        !levels(doc, t) || !integer(doc, "grenadeSlot", "table", 0, GunTable::kMaxWeaponSlot, t.grenadeSlot_))
      return false;
    if (!doc.contains("guns") || !doc["guns"].is_array() || doc["guns"].size() != GunTable::kBaseGuns)
      return fail("table, field \"guns\"", "expected the 14 base guns");
    int skinCount = GunTable::kEntries - GunTable::kBaseGuns;
    if (!doc.contains("skins") || !doc["skins"].is_array() ||
        doc["skins"].size() != static_cast<size_t>(skinCount))
      return fail("table, field \"skins\"", "expected the 28 skins");
    // Both vectors get their full size at once, so base guns are written to places 0 to 13 and
    // skins to 14 to 41, where the lookups expect them.
    std::vector<GunEntry> entries(GunTable::kEntries);
    std::vector<BaseGun> bases(GunTable::kBaseGuns);
    for (int k = 0; k < GunTable::kBaseGuns; ++k)
      if (!baseGun(doc["guns"][static_cast<size_t>(k)], k, entries[static_cast<size_t>(k)],
                   bases[static_cast<size_t>(k)]))
        return false;
    // Skins read their base gun from this separate copy while their own places in entries are
    // being written.
    std::vector<GunEntry> baseEntries(entries.begin(), entries.begin() + GunTable::kBaseGuns);
    for (int s = 0; s < skinCount; ++s)
      if (!skin(doc["skins"][static_cast<size_t>(s)], s, baseEntries,
                entries[static_cast<size_t>(GunTable::kBaseGuns + s)]))
        return false;
    // The grenades need a slot of their own: with grenadeSlot 18, a gun whose weaponSlot is 18
    // makes the table fail.
    for (const BaseGun& g : bases)
      if (g.weaponSlot == t.grenadeSlot_) return fail("table", "a gun sits in the grenade slot");
    // The entries move in last. loaded() looks at entries_, so a table does not count as loaded
    // until the checks above have passed.
    t.entries_ = std::move(entries);
    t.baseGuns_ = std::move(bases);
    return true;
  }
};

GunTable GunTable::fromText(std::string_view text, std::string_view source, std::string* error) {
  GunTableParser p{std::string(source), {}};
  GunTable t;
  if (!p.parse(text, t)) {
    if (error) *error = p.error;
    // t may already hold level rows when a later check fails, so a new table is returned in its
    // place.
    return GunTable{};
  }
  return t;
}

// An unreadable file gets its own message here; for a readable one the path serves as the source
// name in the parser's messages.
GunTable GunTable::fromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read the gun table";
    return GunTable{};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return fromText(ss.str(), path, error);
}

}  // namespace ql
