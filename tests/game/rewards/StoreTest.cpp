/*
 * Opens the store, quest and spin templates and checks what their buttons and first frame do to
 * the wallet, the tabs and the tap sound. The store tests share one path: open the screen, let it
 * start, press a button by its path, then read the balances from the scene's wallet. `kPacks` is
 * the expected price-free list that the screen's labels, its buttons and `StoreManager` are all
 * held against. The last two tests run over several templates, for behaviour the screens have in
 * common.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RewardScreens.h"
#include "game/rewards/QuestManager.h"
#include "game/rewards/StoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace ql::test {
namespace {

struct PackCase {
  const char* button;  // the pack's button in the store screen
  bool gold;           // which balance it fills
  int amount;
};

// The packs as the store sells them.
const PackCase kPacks[] = {
    {"CashPacks/dailypack", false, 30000},        {"CashPacks/Lowprice", false, 99000},
    {"CashPacks/tinycashpack", false, 198000},    {"CashPacks/midiumcashpack", false, 540000},
    {"CashPacks/deluxcashpack", false, 1260000},  {"CashPacks/largecashpack", false, 2700000},
    {"CashPacks/xlargecashpack", false, 8100000}, {"CashPacks/hugecashpack", false, 18000000},
    {"GoldPacks/dailypackt", true, 35},           {"GoldPacks/lowpricegoldpack", true, 100},
    {"GoldPacks/tinygoldpack", true, 220},        {"GoldPacks/dailygoldpack", true, 300},
    {"GoldPacks/mediumgoldpack", true, 600},      {"GoldPacks/deluxgoldpack", true, 1400},
    {"GoldPacks/largegoldpack", true, 3000},      {"GoldPacks/xlargegoldpack", true, 9000},
    {"GoldPacks/hugegoldpack", true, 20000},
};

// 1260000 as a player reads it: "1,260,000".
std::string grouped(int v) {
  std::string d = std::to_string(v), out;
  // A comma goes in wherever the digits left are a multiple of three. 198000 has six, but i > 0
  // bars a leading comma, so the only one lands at i = 3: "198,000". Meant for v of zero or more,
  // since a minus sign would count as a digit.
  for (size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out;
}

TEST(StoreScreen, EachPackButtonAddsItsAmountToItsBalanceOnly) {
  for (const PackCase& p : kPacks) {
    SCOPED_TRACE(p.button);
    // Both balances start above zero, so a pack that overwrote a balance or filled the wrong one
    // would show: Lowprice must give 100000 coins and leave 10 gold.
    RewardScene s(1000, 10);
    GameObject* screen = s.openAndStart("StoreScreen");
    ASSERT_TRUE(screen);
    // The store opens on the gold tab with the cash packs hidden, so their tab has to be pressed
    // first.
    if (!p.gold) {
      ASSERT_TRUE(RewardScene::press(*screen, "CashTab"));
    }
    // The button says what the pack gives and asks no price: nothing is charged.
    const std::string amount = RewardScene::comp<Text>(*screen, std::string(p.button) + "/Amount")->text;
    // Compares the label up to its first space; without a space, `find` gives npos and the whole
    // text is compared.
    EXPECT_EQ(amount.substr(0, amount.find(' ')), grouped(p.amount));
    for (Text* t : RewardScene::at(*screen, p.button)->getComponentsInChildren<Text>())
      EXPECT_EQ(t->text.find('$'), std::string::npos) << t->text;
    ASSERT_TRUE(RewardScene::press(*screen, p.button));
    EXPECT_EQ(s.coins(), 1000 + (p.gold ? 0 : p.amount));
    EXPECT_EQ(s.gold(), 10 + (p.gold ? p.amount : 0));
  }
  // Catches a pack added to the store but not to `kPacks`, which the loop above would never visit.
  EXPECT_EQ(StoreManager::packs().size(), std::size(kPacks));
}

TEST(StoreScreen, PacksHaveNoLimitAndSaturateInsteadOfWrapping) {
  struct Case {
    int startCoins;
    int presses;
    int coinsAfter;
  };
  // Each press adds 18000000. After 119 presses the balance is 2142000000, which still fits an
  // int; the 120th would reach 2160000000, so it must stop at INT_MAX.
  const Case cases[] = {{0, 2, 36000000}, {INT_MAX - 10, 1, INT_MAX}, {0, 120, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startCoins) + " x" + std::to_string(c.presses));
    RewardScene s;
    s.wallet->SetCoins(c.startCoins);
    GameObject* screen = s.openAndStart("StoreScreen");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(RewardScene::press(*screen, "CashTab"));
    for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(RewardScene::press(*screen, "CashPacks/hugecashpack"));
    EXPECT_EQ(s.coins(), c.coinsAfter);
  }
}

TEST(StoreScreen, OpensOnTheGoldTabAndUnfreezesAPausedGame) {
  RewardScene s;
  s.e.setTimeScale(0.0f);
  GameObject* screen = s.open("StoreScreen");
  ASSERT_TRUE(screen);
  // The result is ignored on purpose: whether or not this early tap is taken, the gold tab must
  // win after the first frame.
  RewardScene::press(*screen, "CashTab");  // before the screen starts: it still opens on gold
  s.e.step();
  EXPECT_FLOAT_EQ(s.e.time().timeScale, 1.0f);
  // Checks both pack lists and both highlights, so two tabs open at once, or none, also fails.
  auto expectTab = [&](bool goldTab) {
    EXPECT_EQ(RewardScene::shown(*screen, "GoldPacks"), goldTab);
    EXPECT_EQ(RewardScene::shown(*screen, "GoldTab/Highlight"), goldTab);
    EXPECT_EQ(RewardScene::shown(*screen, "CashPacks"), !goldTab);
    EXPECT_EQ(RewardScene::shown(*screen, "CashTab/Highlight"), !goldTab);
  };
  expectTab(true);
  ASSERT_TRUE(RewardScene::press(*screen, "CashTab"));
  expectTab(false);
  ASSERT_TRUE(RewardScene::press(*screen, "GoldTab"));
  expectTab(true);
}

TEST(RewardScreens, TheTapFollowsTheMusicSetting) {
  struct Case {
    int music;  // -1: never written
    float volume;
  };
  const Case cases[] = {{-1, 1.0f}, {0, 1.0f}, {1, 0.0f}, {5, 0.4f}};  // other values keep the scene's
  for (const char* screenName : {"StoreScreen", "QuestScreen"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(screenName) + " Music " + std::to_string(c.music));
      RewardScene s;
      if (c.music >= 0) s.e.prefs().setInt(keys::Music, c.music);
      GameObject* screen = s.open(screenName);
      ASSERT_TRUE(screen);
      auto* tap = RewardScene::comp<AudioSource>(*screen, "TapSound");
      ASSERT_TRUE(tap);
      // Set before the first frame and different from both 0 and 1, so the result tells a volume
      // the screen set from one it left alone. Only the stored 5 leaves it at 0.4.
      tap->volume = 0.4f;
      s.e.step();
      EXPECT_FLOAT_EQ(tap->volume, c.volume);
      EXPECT_FALSE(tap->music) << "the tap is a sound effect";
    }
}

TEST(RewardScreens, EachTemplateLoadsOnItsOwnAndInsideAScene) {
  for (const char* name : {"SpinScreen", "QuestScreen", "StoreScreen"}) {
    SCOPED_TRACE(name);
    Engine e(gameAssets());
    std::string err;
    // Looks at the template itself, before any copy is placed, so a loading error is reported here
    // with its text.
    const GameObject* t = e.templateObject(name, &err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->name, name);
    // As the menu scene will carry it: hidden until its menu button shows it.
    std::string scene = R"({"objects":[{"name":"CoinManager","components":[{"type":"MyCoinManager"}]},
        {"name":"Canvas","children":[{"template":")" +
                        std::string(name) + R"(","active":false}]}]})";
    ASSERT_TRUE(e.loadSceneFromText("MM", scene, &err)) << err;
    // The screen is placed inactive, so the lookup has to include inactive objects.
    GameObject* placed = e.findIncludingInactive(std::string("Canvas/") + name);
    ASSERT_TRUE(placed);
    placed->setActive(true);
    e.stepFrames(2);
    // Nothing was pressed, so merely showing a screen must not log a click line.
    for (auto& line : e.log().captured()) EXPECT_EQ(line.find("Click:"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ql::test
