#include "FuzzTargets.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Replay.h"
#include "game/arsenal/GunTable.h"
#include "game/level/MapSchedule.h"
#include "game/menus/MenuLinks.h"
#include "game/rewards/SpinRewardsFile.h"
#include "game/rewards/Spiner.h"
#include "platform/ads/AdUnitSettings.h"
#include "platform/ads/AdsSdkConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/l10n/LanguageTable.h"

namespace ql::fuzz {

namespace {

// Collects broken promises; the first one is the report.
class Verdict {
 public:
  void expect(bool ok, std::string_view what) {
    if (!ok && broken_.empty()) broken_ = std::string(what);
  }
  // A reader's failure message: present and naming the source. It may quote a key with a line
  // break in it; the log writes every message as one line, so that stays one message.
  void oneLine(std::string_view error, std::string_view label) {
    expect(!error.empty(), "a refused input gave no message");
    expect(error.find(label) != std::string_view::npos,
           "the message does not name its source: " + std::string(error.substr(0, 300)));
  }
  std::string take() { return std::move(broken_); }

 private:
  std::string broken_;
};

// The assets the game ships: scene inputs may instantiate any real template.
EngineConfig realAssets() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

constexpr std::string_view kBaseScene =
    R"({"objects": [{"name": "Base", "children": [{"name": "Child", "active": false}]}, {"name": "Other"}]})";

std::vector<std::string> liveNames(const Engine& e) {
  std::vector<std::string> names;
  for (const auto& o : e.objects()) names.push_back(o->name);
  return names;
}

// A scene file replaces the running scene whole or not at all; a refused one leaves the previous
// scene as it was and writes one line to the log.
std::string runScene(std::string_view input) {
  Verdict v;
  Engine e(realAssets());
  std::string error;
  if (!e.loadSceneFromText("Base", kBaseScene, &error)) return "the base scene did not load: " + error;
  const std::vector<std::string> before = liveNames(e);
  e.log().clearCaptured();

  error.clear();
  const bool ok = e.loadSceneFromText("FuzzScene", input, &error);
  if (ok) {
    v.expect(error.empty(), "a loaded scene left a message: " + error);
    v.expect(e.activeSceneName() == "FuzzScene", "a loaded scene is not the active one");
    v.expect(e.find("Base") == nullptr, "the previous scene survived a load");
  } else {
    v.oneLine(error, "FuzzScene");
    v.expect(e.activeSceneName() == "Base", "a refused scene changed the active scene");
    v.expect(liveNames(e) == before, "a refused scene changed the running objects");
    v.expect(e.log().captured().size() == 1, "a refused scene did not log exactly one line");
  }
  e.shutdown();
  return v.take();
}

// A template is built apart from the running scene: it never joins it, and a refused one leaves
// nothing staged.
std::string runTemplate(std::string_view input) {
  Verdict v;
  Engine e(realAssets());
  e.createObject("Live");
  SceneLoader loader(e, "FuzzTemplate");
  std::vector<std::unique_ptr<GameObject>> staged;
  std::string error;
  GameObject* root = loader.buildTemplate(input, staged, &error);
  v.expect(e.objects().size() == 1, "building a template changed the running objects");
  if (root) {
    v.expect(error.empty(), "a built template left a message: " + error);
    v.expect(!staged.empty(), "a built template staged no objects");
    v.expect(root->parent() == nullptr, "a template root has a parent");
  } else {
    v.oneLine(error, "FuzzTemplate");
    v.expect(staged.empty(), "a refused template left staged objects");
  }
  staged.clear();
  e.shutdown();
  return v.take();
}

bool sameAsDefaults(const AdsSdkConfig& c) {
  const AdsSdkConfig d;
  bool same = c.loadDelayMs == d.loadDelayMs && c.fill == d.fill && c.unitFill == d.unitFill &&
              c.rewardAmount == d.rewardAmount && c.rewardType == d.rewardType &&
              c.autoCloseMs == d.autoCloseMs && c.testUnits.banner == d.testUnits.banner &&
              c.testUnits.interstitial == d.testUnits.interstitial &&
              c.testUnits.rewarded == d.testUnits.rewarded && c.adapters.size() == d.adapters.size();
  for (size_t i = 0; same && i < c.adapters.size(); ++i)
    same = c.adapters[i].name == d.adapters[i].name && c.adapters[i].ready == d.adapters[i].ready &&
           c.adapters[i].latencyMs == d.adapters[i].latencyMs;
  return same;
}

// Both sections of assets/config/ads.json: anything bad gives the defaults and one line.
std::string runAds(std::string_view input) {
  Verdict v;
  const AdsSdkConfigLoad sdk = parseAdsSdkConfig(input, "fuzz-ads.json");
  if (sdk.error.empty()) {
    const AdsSdkConfig& c = sdk.config;
    v.expect(c.loadDelayMs >= 0 && c.loadDelayMs <= AdsSdkConfig::kMaxMs, "load delay out of range");
    v.expect(c.autoCloseMs >= 0 && c.autoCloseMs <= AdsSdkConfig::kMaxMs, "auto-close out of range");
    v.expect(std::isfinite(c.rewardAmount), "reward amount is not finite");
    for (const AdapterConfig& a : c.adapters)
      v.expect(a.latencyMs >= 0 && a.latencyMs <= AdsSdkConfig::kMaxMs, "adapter latency out of range");
  } else {
    v.oneLine(sdk.error, "fuzz-ads.json");
    v.expect(sameAsDefaults(sdk.config), "a refused sdk section did not give the defaults");
  }
  const AdUnitSettingsLoad units = parseAdUnitSettings(input, "fuzz-ads.json");
  if (!units.error.empty()) {
    v.oneLine(units.error, "fuzz-ads.json");
    const AdUnitSettings d;
    const AdUnitSettings& s = units.settings;
    v.expect(s.bannerId == d.bannerId && s.splashInterstitialAdId == d.splashInterstitialAdId &&
                 s.gameplayInterstitialAdId == d.gameplayInterstitialAdId && s.rewardAdId == d.rewardAdId &&
                 s.isTesting == d.isTesting,
             "a refused units section did not give the defaults");
  }
  return v.take();
}

// The menu's addresses go to the system's opener: whatever the file says, each one is safe.
std::string runLinks(std::string_view input) {
  Verdict v;
  const MenuLinksLoad load = parseMenuLinks(input, "fuzz-links.json");
  if (!load.error.empty()) v.oneLine(load.error, "fuzz-links.json");
  for (const std::string* url : {&load.links.rateUs, &load.links.moreGames, &load.links.privacyPolicy})
    v.expect(isSafeWebAddress(*url), "an unsafe address got through: " + url->substr(0, 200));
  return v.take();
}

// A language file is taken whole or refused whole, for whichever language it is read as.
std::string runLanguage(std::string_view input) {
  Verdict v;
  for (int n = 0; n < kSystemLanguageCount; ++n) {
    const std::optional<SystemLanguage> lang = languageFromNumber(n);
    if (!lang) return "language number " + std::to_string(n) + " has no language";
    std::string error;
    const std::optional<LanguageTable> table = LanguageTable::parse(input, "fuzz-lang.json", *lang, &error);
    if (table) {
      v.expect(error.empty(), "a read language table left a message: " + error);
      v.expect(table->language() == *lang, "the table is of another language");
    } else {
      v.oneLine(error, "fuzz-lang.json");
    }
  }
  return v.take();
}

constexpr std::array<int, 9> kHostileInts{INT_MIN, -1, 0, 1, 30, 80, 81, 1000, INT_MAX};

// A refused balance table is empty; a read one answers every query, in range or not.
std::string runGuns(std::string_view input) {
  Verdict v;
  std::string error;
  const GunTable t = GunTable::fromText(input, "fuzz-guns.json", &error);
  if (!t.loaded()) {
    v.oneLine(error, "fuzz-guns.json");
  } else {
    v.expect(error.empty(), "a read gun table left a message: " + error);
    for (int id = 0; id < GunTable::kEntries; ++id)
      v.expect(t.entry(id) != nullptr, "a listed entry is missing");
    for (int k = 0; k < GunTable::kBaseGuns; ++k) v.expect(t.baseGun(k) != nullptr, "a base gun is missing");
    v.expect(t.grenadeSlot() >= 0 && t.grenadeSlot() <= GunTable::kMaxWeaponSlot,
             "grenade slot out of range");
    v.expect(t.highestLevel() > 0, "a read table has no Damage levels");
  }
  for (int n : kHostileInts) {
    v.expect(t.entry(n) == nullptr || GunTable::validEntry(n), "an entry outside the list");
    v.expect(t.baseGun(n) == nullptr || (n >= 0 && n < GunTable::kBaseGuns), "a base gun outside the list");
    const int row = t.levelRowIndex(n);
    v.expect(row >= -1 && row < GunTable::kLevelRows, "a level row outside the table");
    (void)t.levelRow(n);
    for (int id = -1; id <= GunTable::kEntries; ++id) (void)t.ammoIncrement(id, n);
    for (int k = -1; k <= GunTable::kBaseGuns; ++k) (void)t.magazine(k, n);
    (void)GunTable::baseGunOf(n);
  }
  return v.take();
}

// Every map's entry of a level table, with its queries asked for any level number.
std::string runLevels(std::string_view input) {
  Verdict v;
  for (const char* map : {"Hospital", "Train", "NightCity", "Industrial"}) {
    const MapScheduleLoad load = parseMapSchedule(input, map, "fuzz-levels.json");
    if (!load.schedule) {
      v.oneLine(load.error, "fuzz-levels.json");
      continue;
    }
    v.expect(load.error.empty(), "a read level table left a message: " + load.error);
    const MapSchedule& s = *load.schedule;
    for (float seconds : {s.period, s.firstWaveToBoss, s.bossToStop, s.quiet, s.secondWave})
      v.expect(std::isfinite(seconds) && seconds >= 0, "a wave time is negative or not finite");
    for (int level = -2; level <= 31; ++level) {
      if (const FirstLevelWave* w = s.firstLevelFor(level))
        v.expect(w->period > 0 && w->duration > 0, "a first-level wave with no period or length");
      if (const std::vector<float>* d = s.bossDelays(level))
        for (float x : *d) v.expect(std::isfinite(x) && x >= 0, "a boss delay is negative or not finite");
      v.expect(s.poolSize(level) >= 0, "a negative pool size");
    }
    for (int level : kHostileInts) {
      (void)s.firstLevelFor(level);
      (void)s.bossDelays(level);
      (void)s.poolSize(level);
    }
  }
  return v.take();
}

std::string runSpin(std::string_view input) {
  Verdict v;
  const SpinRewardsLoad load = parseSpinRewards(input, "fuzz-spin.json");
  if (load.error.empty()) {
    v.expect(!load.rewards.empty(), "an empty reward table was taken");
  } else {
    v.oneLine(load.error, "fuzz-spin.json");
    v.expect(load.rewards.empty(), "a refused reward table kept entries");
  }
  return v.take();
}

// A replay is read from a file, so the input goes through one (a name of this process's own).
std::string scratchFile(const char* what) {
  return "/tmp/ql-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()) + ".txt";
}

bool writeFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A replay file is taken whole or refused whole with one line naming the file; a taken one holds
// only what a run can start from (a level in 0..29, a scene, frames in order, every event field
// in range) and writes back to the same text it reads as.
std::string runReplay(std::string_view input) {
  Verdict v;
  const std::string path = scratchFile("replay");
  if (!writeFile(path, input)) return "cannot write the scratch file " + path;
  Replay r;
  r.seed = 77;
  r.scene = "Untouched";
  std::string error;
  const bool ok = Replay::load(path, r, error);
  if (!ok) {
    v.oneLine(error, path);
    v.expect(error.find('\n') == std::string::npos, "the message spans lines");
    v.expect(r.seed == 77 && r.scene == "Untouched" && r.frames.empty() && r.store.empty(),
             "a refused replay changed what it was loading into");
  } else {
    v.expect(error.empty(), "a read replay left a message: " + error);
    v.expect(!r.scene.empty(), "a read replay names no scene");
    v.expect(r.level >= -1 && r.level <= 29, "a read replay has a level outside 0..29");
    v.expect(r.width >= 1 && r.height >= 1 && r.width <= 16384 && r.height <= 16384,
             "a window size out of range");
    for (std::size_t i = 1; i < r.frames.size(); ++i)
      v.expect(r.frames[i - 1].frame < r.frames[i].frame, "frames out of order");
    for (const ReplayFrame& f : r.frames)
      for (const InputEvent& e : f.events) {
        v.expect(e.kind <= InputEvent::Kind::Quit, "an event kind out of range");
        v.expect(e.key < Key::Count, "a key out of range");
        v.expect(e.mouseButton < MouseButton::Count, "a button out of range");
        v.expect(e.padAxis < PadAxis::Count, "a pad axis out of range");
        v.expect(e.padButton < PadButton::Count, "a pad button out of range");
        v.expect(e.space <= CoordSpace::Normalized, "a coordinate space out of range");
      }
    // What was read writes out and reads back to the same file.
    const std::string again = scratchFile("replay-again");
    std::string saveError;
    if (!r.save(again, saveError)) return "a read replay does not save: " + saveError;
    const std::string first = readFile(again);
    Replay back;
    if (!Replay::load(again, back, saveError)) {
      v.expect(false, "a saved replay does not read back: " + saveError);
    } else if (back.save(again, saveError)) {
      v.expect(readFile(again) == first, "a replay changed on its way through a file");
    }
    std::remove(again.c_str());
  }
  std::remove(path.c_str());
  return v.take();
}

constexpr FuzzTarget kTargets[] = {
    {"scene", runScene},   {"template", runTemplate}, {"ads", runAds},
    {"links", runLinks},   {"language", runLanguage}, {"guns", runGuns},
    {"levels", runLevels}, {"spin", runSpin},         {"replay", runReplay},
};

}  // namespace

std::span<const FuzzTarget> fuzzTargets() { return kTargets; }

const FuzzTarget* findFuzzTarget(std::string_view name) {
  for (const FuzzTarget& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace ql::fuzz
