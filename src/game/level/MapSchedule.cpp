/*
 * Reads one map's entry from the JSON level table and checks it before anything can use it.
 * loadMapSchedule() reads the file and hands its text to parseMapSchedule(), which fills a local
 * MapSchedule through Reader. The first problem stops the work, and the result then carries only
 * an error; a schedule is returned only when every check has passed. The lookup methods rely on
 * those checks, above all on each level standing in one column per table.
 */
#include "game/level/MapSchedule.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ql {

namespace {

using nlohmann::json;

// Level numbers run from 0 to 29. The range checks and the array in levelsOnce() both depend on
// this value.
constexpr int kLevels = 30;
// The engine refuses repeat periods this short; a table should never come near it.
constexpr float kMinPeriod = 0.01f;

// Typed access to JSON values that remembers the first failure. Each read returns false on
// failure, so calls can be chained with && and the chain stops at the first bad value.
class Reader {
 public:
  Reader(std::string_view label, std::string_view map) : label_(label), map_(map) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Later failures do not replace the first message. A missing period for map "Industrial" in the
  // table config/levels.json reads "Level table config/levels.json: maps.Industrial.period:
  // missing". It returns false so that callers can return its result directly.
  bool fail(std::string_view where, std::string_view what) {
    if (error_.empty())
      error_ = "Level table " + label_ + ": maps." + map_ + (where.empty() ? "" : ".") + std::string(where) +
               ": " + std::string(what);
    return false;
  }

  // Turns a misspelt key into an error; otherwise a mistyped optional entry would go unnoticed.
  bool onlyKeys(const json& o, std::string_view where, std::initializer_list<std::string_view> keys) {
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        return fail(where.empty() ? it.key() : std::string(where) + "." + it.key(), "unknown entry");
    return true;
  }

  // An absent optional value succeeds and leaves out as it was, so the caller's default stands.
  bool number(const json& o, std::string_view key, float& out, float min, bool required = true) {
    auto it = o.find(std::string(key));
    if (it == o.end()) return required ? fail(key, "missing") : true;
    if (!it->is_number()) return fail(key, "must be a number");
    double v = it->get<double>();
    // Checked as a double, before narrowing. The float 0.01 is slightly below the double 0.01, so
    // a table value of exactly 0.01 passes kMinPeriod.
    if (!std::isfinite(v) || v < min || v > 1e6) return fail(key, "out of range");
    out = static_cast<float>(v);
    return true;
  }

  bool integer(const json& o, std::string_view key, int& out, int min, int max, bool required = true) {
    auto it = o.find(std::string(key));
    if (it == o.end()) return required ? fail(key, "missing") : true;
    // A value written 4.0 is a floating-point number in JSON terms and is refused; 4 is accepted.
    if (!it->is_number_integer()) return fail(key, "must be a whole number");
    long long v = it->get<long long>();
    // Compared as long long, so a value too wide for int is caught before the cast below.
    if (v < min || v > max)
      return fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<int>(v);
    return true;
  }

  bool boolean(const json& o, std::string_view key, bool& out) {
    auto it = o.find(std::string(key));
    if (it == o.end()) return fail(key, "missing");
    if (!it->is_boolean()) return fail(key, "must be true or false");
    out = it->get<bool>();
    return true;
  }

  bool text(const json& o, std::string_view key, std::string& out, bool required = true) {
    auto it = o.find(std::string(key));
    if (it == o.end()) return required ? fail(key, "missing") : true;
    if (!it->is_string()) return fail(key, "must be text");
    out = it->get<std::string>();
    return true;
  }

  // Appends to out without clearing it, and entries before a bad one stay there; the caller must
  // drop the result on failure.
  bool intList(const json& o, std::string_view where, std::string_view key, std::vector<int>& out, int min,
               int max) {
    auto it = o.find(std::string(key));
    std::string at = std::string(where) + "." + std::string(key);
    if (it == o.end()) return fail(at, "missing");
    if (!it->is_array()) return fail(at, "must be a list");
    for (const json& v : *it) {
      if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
        return fail(
            at, "entries must be whole numbers from " + std::to_string(min) + " to " + std::to_string(max));
      out.push_back(static_cast<int>(v.get<long long>()));
    }
    return true;
  }

 private:
  std::string label_;
  std::string map_;
  std::string error_;
};

bool readFirstLevel(Reader& r, const json& o, FirstLevelWave& w) {
  if (!o.is_object()) return r.fail("firstLevel", "must be an object");
  if (!r.onlyKeys(o, "firstLevel", {"level", "log", "period", "duration"})) return false;
  return r.integer(o, "level", w.level, 0, kLevels - 1) && r.text(o, "log", w.logLine) &&
         r.number(o, "period", w.period, kMinPeriod) && r.number(o, "duration", w.duration, kMinPeriod);
}

// Each level may appear in at most one column of a table.
bool levelsOnce(Reader& r, std::string_view where, const std::vector<std::vector<int>*>& columns) {
  // Indexed by level without a bounds check, so the columns must already have passed intList()
  // with the range 0 to kLevels - 1.
  bool seen[kLevels] = {};
  for (auto* col : columns)
    for (int l : *col) {
      // A level repeated inside a single column is refused as well.
      if (seen[l]) return r.fail(where, "level " + std::to_string(l) + " appears twice");
      seen[l] = true;
    }
  return true;
}

}  // namespace

// The pointer leads into this schedule and is good only while the schedule lives unchanged; the
// same holds for bossDelays().
const FirstLevelWave* MapSchedule::firstLevelFor(int level) const {
  return firstLevel && firstLevel->level == level ? &*firstLevel : nullptr;
}

// Null means no boss wave, whether the level is in no column or its column has no delays. The
// first matching column decides, which is why levels may not repeat.
const std::vector<float>* MapSchedule::bossDelays(int level) const {
  for (const BossColumn& c : bossWaves)
    if (std::find(c.levels.begin(), c.levels.end(), level) != c.levels.end())
      return c.delays.empty() ? nullptr : &c.delays;
  return nullptr;
}

// The parser demands a size of at least 1, so 0 can only mean that the level is not listed.
// LevelDirector spawns nothing then.
int MapSchedule::poolSize(int level) const {
  for (const PoolColumn& c : pool)
    if (std::find(c.levels.begin(), c.levels.end(), level) != c.levels.end()) return c.size;
  return 0;
}

MapScheduleLoad parseMapSchedule(std::string_view text, std::string_view map, std::string_view label) {
  MapScheduleLoad out;
  Reader r(label, map);
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // catches.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    out.error = "Level table " + std::string(label) + ": not a JSON object";
    return out;
  }
  auto maps = root.find("maps");
  if (maps == root.end() || !maps->is_object()) {
    out.error = "Level table " + std::string(label) + ": no \"maps\" object";
    return out;
  }
  auto entry = maps->find(std::string(map));
  if (entry == maps->end() || !entry->is_object()) {
    out.error = "Level table " + std::string(label) + ": no entry for map \"" + std::string(map) + "\"";
    return out;
  }
  const json& o = *entry;
  MapSchedule s;
  s.map = std::string(map);
  bool good = r.onlyKeys(o, "",
                         {"firstLevel", "briefingLevel", "startLog", "period", "firstWaveToBoss",
                          "bossToStop", "quiet", "secondWave", "bossStepLog", "bossWaveLog", "bossTemplates",
                          "bossSpawnPoints", "crawlers", "bossWaves", "pool"});
  // Indexing a const JSON object requires the key to exist, so contains() has to come first.
  if (good && o.contains("firstLevel")) {
    FirstLevelWave w;
    good = readFirstLevel(r, o["firstLevel"], w);
    // Stored even if the read failed; s is dropped in that case.
    s.firstLevel = w;
  }
  if (good && o.contains("briefingLevel")) {
    int b = 0;
    good = r.integer(o, "briefingLevel", b, 0, kLevels - 1);
    s.briefingLevel = b;
  }
  // Only startLog is optional here. bossToStop has to be read before the columns below, because it
  // bounds their delays: with 10, a delay of 9.5 passes and 10 is refused.
  good = good && r.text(o, "startLog", s.startLogLine, false) &&
         r.number(o, "period", s.period, kMinPeriod) &&
         r.number(o, "firstWaveToBoss", s.firstWaveToBoss, 0) && r.number(o, "bossToStop", s.bossToStop, 0) &&
         r.number(o, "quiet", s.quiet, 0) && r.number(o, "secondWave", s.secondWave, 0) &&
         r.boolean(o, "bossStepLog", s.bossStepLog) && r.boolean(o, "bossWaveLog", s.bossWaveLog) &&
         r.integer(o, "bossSpawnPoints", s.bossSpawnPoints, 1, 1000) && r.boolean(o, "crawlers", s.crawlers);
  if (good) {
    // intList() appends, so any entries already in the list would stay in front of the table's.
    s.bossTemplates.clear();
    good = r.intList(o, "", "bossTemplates", s.bossTemplates, 0, 1000);
  }
  for (const char* table : {"bossWaves", "pool"}) {
    if (!good) break;
    auto it = o.find(table);
    if (it == o.end() || !it->is_array()) {
      good = r.fail(table, "must be a list of columns");
      break;
    }
    for (size_t i = 0; good && i < it->size(); ++i) {
      const json& col = (*it)[i];
      std::string where = std::string(table) + "[" + std::to_string(i) + "]";
      if (!col.is_object()) {
        good = r.fail(where, "must be an object");
        break;
      }
      if (std::string_view(table) == "bossWaves") {
        BossColumn c;
        // An empty levels list is accepted; such a column simply matches no level.
        good = r.onlyKeys(col, where, {"delays", "levels"}) &&
               r.intList(col, where, "levels", c.levels, 0, kLevels - 1);
        auto d = col.find("delays");
        if (good && (d == col.end() || !d->is_array())) good = r.fail(where + ".delays", "must be a list");
        // Testing good first keeps d from being used when "delays" is absent or not a list.
        for (size_t k = 0; good && k < d->size(); ++k) {
          const json& v = (*d)[k];
          // Every boss wave must have run before the first wave is stopped.
          if (!v.is_number() || v.get<double>() < 0 || v.get<double>() >= s.bossToStop)
            good = r.fail(where + ".delays", "entries must be from 0 to below bossToStop");
          else
            c.delays.push_back(v.get<float>());
        }
        s.bossWaves.push_back(std::move(c));
      } else {
        PoolColumn c;
        good = r.onlyKeys(col, where, {"size", "levels"}) && r.integer(col, "size", c.size, 1, 1000) &&
               r.intList(col, where, "levels", c.levels, 0, kLevels - 1);
        s.pool.push_back(std::move(c));
      }
    }
  }
  if (good) {
    // The pointers are taken only after both tables are complete, since adding a column could move
    // the earlier ones.
    std::vector<std::vector<int>*> boss, pool;
    for (auto& c : s.bossWaves) boss.push_back(&c.levels);
    for (auto& c : s.pool) pool.push_back(&c.levels);
    good = levelsOnce(r, "bossWaves", boss) && levelsOnce(r, "pool", pool);
  }
  if (!good) {
    out.error = r.error();
    return out;
  }
  // Reached only with every check passed, so a returned schedule comes with no error.
  out.schedule = std::move(s);
  return out;
}

MapScheduleLoad loadMapSchedule(const std::string& path, std::string_view map) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MapScheduleLoad out;
    out.error = "Level table " + path + ": cannot be read";
    return out;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // The path doubles as the label, so parse errors name the file.
  return parseMapSchedule(buf.str(), map, path);
}

}  // namespace ql
