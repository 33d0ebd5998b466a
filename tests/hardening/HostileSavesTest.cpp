// Saved progress that a damaged file, an old version or a player with the sqlite3 tool could leave:
// every stored key at 0, -1 and the 32-bit extremes (the float one also at NaN and the
// infinities). The main menu starts, every screen opens and every button takes its taps, and a
// level plays to either outcome, all under the sanitizers.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LevelScene.h"
#include "game/arsenal/GunTable.h"
#include "game/arsenal/Guns.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace ql::test {
namespace {

const std::vector<std::string>& fixedIntKeys() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> v;
    for (std::string_view key : {keys::TotalCoins,     keys::TotalGold,
                                 keys::TotalEnergy,    keys::CurrentLevel,
                                 keys::OpenLevels,     keys::IsFirstTIme,
                                 keys::Healthkit,      keys::Grenade,
                                 keys::currActiveGun,  keys::CurrentEquipedGun,
                                 keys::LastEquipedGun, keys::GoldConversion,
                                 keys::Music,          keys::Sound,
                                 keys::Graphics,       keys::FirstSensetivtity,
                                 keys::FirstTime,      keys::SpinCounter,
                                 keys::wAmmo12,        keys::wAmmo13,
                                 keys::InvertY})
      v.emplace_back(key);
    return v;
  }();
  return k;
}

// The per-gun keys of the first and last base gun, a middle one, and the first and last skin.
const std::vector<std::string>& gunKeys() {
  static const std::vector<std::string> k = [] {
    std::string error;
    const GunTable table = GunTable::fromFile(GunTable::defaultPath(QL_SOURCE_DIR "/assets"), &error);
    std::vector<std::string> v;
    for (int gun : {0, 6, 13, 14, 41}) {
      for (std::string_view suffix : {keys::Damage, keys::Accuracy, keys::Reload, keys::Magzine,
                                      keys::Upgrade, keys::FirstTimeActive, keys::Amoo, keys::FirstTimeAmoo})
        v.push_back(keys::gunKey(gun, suffix));
      v.push_back(keys::priceKey(gun));
      v.push_back(keys::upgradeKey(gun));
      if (const GunEntry* e = table.entry(gun); e && !e->skinId.empty())
        v.push_back(keys::skinKey(GunTable::baseGunOf(gun), e->skinId));
    }
    return v;
  }();
  return k;
}

constexpr int kInts[] = {0, -1, INT_MIN, INT_MAX};
const float kFloats[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         0.0f,
                         -1.0f,
                         std::numeric_limits<float>::max()};

// One hostile save. Round r < 4 sets every key to kInts[r]; later rounds give key k the value
// kInts[(k + r) % 4], so each key meets every value with its neighbours at other ones.
struct Save {
  std::string name;
  int round;
  float sensitivity;
};

std::vector<Save> saves() {
  std::vector<Save> v;
  for (int r = 0; r < 8; ++r) {
    const float f = kFloats[static_cast<size_t>(r) % std::size(kFloats)];
    v.push_back({(r < 4 ? "all" + std::to_string(r) : "mixed" + std::to_string(r - 4)), r, f});
  }
  return v;
}

int valueFor(const Save& s, size_t keyIndex) {
  const size_t r = static_cast<size_t>(s.round);
  return r < 4 ? kInts[r] : kInts[(keyIndex + r) % 4];
}

void apply(const Save& s, PrefsStore& p) {
  size_t i = 0;
  for (const std::string& k : fixedIntKeys()) p.setInt(k, valueFor(s, i++));
  for (const std::string& k : gunKeys()) p.setInt(k, valueFor(s, i++));
  p.setFloat(keys::Senstivity, s.sensitivity);
}

AdsSdkConfig instantAds() {
  AdsSdkConfig c;
  c.loadDelayMs = 0;
  return c;
}

struct Menu {
  Engine e{configFor(QL_SOURCE_DIR "/assets")};
  int taken = 0;  // taps a button took
  explicit Menu(const Save& s) {
    e.setService(std::make_shared<AdsSdk>(instantAds()));
    apply(s, e.prefs());
  }
  void pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (AdsSdk* sdk = e.service<AdsSdk>()) {
        sdk->waitForIdle(std::chrono::seconds(5));
        if (sdk->screen().fullScreen) sdk->closeShownAd(true);  // a hostile save must not hold an ad open
      }
      e.step();
    }
  }
  // Back on the menu (a tap may have started a map, or the map is missing and we never left).
  void ensureMenu() {
    if (e.activeSceneName() == "MM" && e.find("Canvas/MainPanel")) return;
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("MM", &error)) << error;
    pump(3);
  }
  bool press(const std::string& path) {
    GameObject* o = e.find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    const bool took = b && b->click();
    taken += took;
    pump();
    return took;
  }
  // Every button under `root` once, in tree order, skipping those that would leave the screen.
  void tapAll(const std::string& rootPath) {
    GameObject* root = e.find(rootPath);
    if (!root) return;
    std::vector<Ref<Button>> buttons;
    for (Button* b : root->getComponentsInChildren<Button>(true)) buttons.emplace_back(b);
    for (const Ref<Button>& b : buttons) {
      Button* live = b.get();
      if (!live || !live->gameObject().activeInHierarchy()) continue;
      if (live->gameObject().name == "Back") continue;
      taken += live->click();
      pump();
      if (e.activeSceneName() != "MM") return;
    }
  }
};

class HostileSaves : public ::testing::TestWithParam<Save> {};

TEST_P(HostileSaves, TheMenuStartsAndEveryScreenTakesItsTaps) {
  Menu m(GetParam());
  std::string error;
  ASSERT_TRUE(m.e.loadSceneNow("MM", &error)) << error;
  m.pump(4);
  m.tapAll("Canvas/LanguagePanel");
  m.ensureMenu();

  struct Screen {
    const char* button;
    const char* screen;
  };
  for (Screen s : {Screen{"Arsenal", "Canvas/ArsenalScreen"}, Screen{"Store", "Canvas/StoreScreen"},
                   Screen{"Spin", "Canvas/SpinScreen"}, Screen{"Quests", "Canvas/QuestScreen"},
                   Screen{"Levels", "Canvas/LevelSelection"}, Screen{"Settings", "Canvas/SettingsPanel"},
                   Screen{"WatchVideo", "Canvas/WatchVideoPanel"}}) {
    SCOPED_TRACE(s.button);
    m.ensureMenu();
    ASSERT_TRUE(m.press(std::string("Canvas/MainPanel/") + s.button));
    GameObject* screen = m.e.find(s.screen);
    ASSERT_NE(screen, nullptr) << "the screen did not open";
    for (int pass = 0; pass < 2 && m.e.activeSceneName() == "MM"; ++pass) m.tapAll(s.screen);
    if (m.e.activeSceneName() != "MM") continue;
    if (GameObject* back = m.e.find(std::string(s.screen) + "/Back")) {
      back->getComponent<Button>()->click();
      m.pump();
    }
  }

  // Every entry of the arsenal, skins included, with each of its actions.
  m.ensureMenu();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Arsenal"));
  Guns* guns = m.e.findObjectOfType<Guns>();
  ASSERT_NE(guns, nullptr);
  for (int entry = 0; entry < GunTable::kEntries; ++entry) {
    guns->ActiveGun(entry);
    m.pump();
    for (const char* action : {"UpgradeButton", "AmmoPanel/BuyAmmo", "EquipButton", "DlgBuyWithGold/Box/Yes",
                               "DlgCoinsStore/Box/Close"})
      m.press(std::string("Canvas/ArsenalScreen/") + action);
  }
  m.pump(60);
  EXPECT_GT(m.taken, 100) << "the taps hardly reached the screens";

  // What the taps stored is still a value the game can read back without surprises.
  const int level = m.e.prefs().getInt(keys::CurrentLevel);
  EXPECT_TRUE(levelSceneName(level).empty() == (level < 0 || level > 29));
  m.e.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Table, HostileSaves, ::testing::ValuesIn(saves()),
                         [](const ::testing::TestParamInfo<Save>& i) { return i.param.name; });

// A level with a hostile level number, open-level count and balances plays to either outcome.
TEST(HostileLevel, ALevelEndsEitherWayWithAnyStoredNumbers) {
  for (int value : kInts) {
    for (bool win : {true, false}) {
      SCOPED_TRACE(std::to_string(value) + (win ? " complete" : " fail"));
      LevelOptions o;
      o.level = value;
      LevelScene s(o);
      for (std::string_view k : {keys::TotalCoins, keys::TotalGold, keys::Healthkit, keys::Grenade})
        s.e.prefs().setInt(k, value);
      s.e.step();
      if (win) {
        for (int i = 0; i < 100; ++i) s.gm->zombiekill();
        s.e.stepSeconds(3.0);
        s.ui->levelcmplt_fn();
      } else {
        s.gm->zombiekill();
        s.ui->levelfail_fn();
      }
      s.e.stepFrames(10);
      EXPECT_TRUE((win ? s.complete : s.fail)->activeSelf());
      const int coins = s.e.prefs().getInt(keys::TotalCoins);
      if (value == INT_MAX) {
        EXPECT_EQ(coins, INT_MAX) << "a reward must not wrap the balance";
      }
      s.e.setTimeScale(1);
      s.e.stepSeconds(3.0);
      s.e.shutdown();
    }
  }
}

}  // namespace
}  // namespace ql::test
