/*
 * Plays whole level outcomes on a scene built in code and checks what winning, losing, restarting
 * and leaving do to the panels, the clock, the wallet and the stored level keys. Kills go through
 * the GameManager, whose target kill schedules levelcmplt_fn on the UI manager, while levelfail_fn
 * is called directly as the report of a death. Both outcomes work out the reward from the kill and
 * headshot counters at the moment they run. The managers are shared singletons, so a test that
 * needs several scenes builds and destroys them one after another.
 */
#include <gtest/gtest.h>

#include <climits>

#include "LevelScene.h"
#include "game/rewards/AdsManager.h"

namespace ql::test {
namespace {

// One engine frame in seconds, used to stop just short of a delay and then step across it.
constexpr double kFrame = 1.0 / 60.0;

// A level scene without a director (outcome and controls only), on the test data's scenes.
LevelOptions outcomeLevel(int level, const char* scene = "Train Map") {
  LevelOptions o;
  o.level = level;
  o.assetsDir = QL_TEST_DATA_DIR;
  o.sceneName = scene;
  return o;
}

// zombiekill() runs before the headshot is counted, so the target kill schedules the complete step
// while its own headshot is still missing from the tally. The reward is right only because the
// counters are read when the panel opens.
void kill(LevelScene& s, int n, bool headshot = false) {
  for (int i = 0; i < n; ++i) {
    s.gm->zombiekill();
    if (headshot) s.gm->headshot++;  // the head zone counts right after the kill
  }
}

// Collecting the labels into one vector lets a single comparison show the whole panel when it
// fails.
std::vector<std::string> texts(std::initializer_list<const Text*> l) {
  std::vector<std::string> out;
  for (const Text* t : l) out.push_back(t->text);
  return out;
}

TEST(LevelOutcome, TheTargetKillOpensTheCompletePanelTwoAndAHalfSecondsLater) {
  LevelScene s(outcomeLevel(4));  // target 7
  s.e.step();
  kill(s, 6);
  kill(s, 1, true);  // the target kill is also a headshot
  EXPECT_TRUE(s.ui->IsInvoking("levelcmplt_fn"));
  // Stops two frames before the 2.5 second delay ends, so the panel must still be closed. The
  // three frames stepped below then cross the delay with one frame to spare for rounding.
  s.e.stepSeconds(2.5 - 2 * kFrame);
  kill(s, 2, true);  // kills while the panel is pending raise the reward
  EXPECT_FALSE(s.complete->activeSelf());
  EXPECT_FALSE(s.ui->iscomplete);
  s.e.stepFrames(3);
  EXPECT_TRUE(s.complete->activeSelf());
  EXPECT_TRUE(s.ui->iscomplete);
  EXPECT_EQ(s.e.time().timeScale, 0.0f);
  // With 9 kills and 3 headshots the lines are 3 x 3 = 9 for headshots, 2 x 9 = 18 for the combo
  // and 2 x 3 = 6 for drops. The total of 33 is the sum of those three; the kill count is shown
  // but not added. The mission number is the level index plus one.
  EXPECT_EQ(texts({s.cMission, s.cKills, s.cHead, s.cCombo, s.cDrops, s.cTotal}),
            (std::vector<std::string>{"5", "9", "9", "18", "6", "33"}));
  EXPECT_EQ(s.wallet->GetCoins(), 33);  // 2 x 9 kills + 5 x 3 headshots
  EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), 5);
  EXPECT_EQ(s.e.prefs().getInt(keys::OpenLevels), 5);
  EXPECT_FALSE(s.rateUs->activeSelf());
  EXPECT_FALSE(s.ui->IsInvoking("levelcmplt_fn")) << "kills past the target never schedule it again";
}

TEST(LevelOutcome, DeathWhileTheCompleteStepIsPendingFailsTheLevelForGood) {
  LevelScene s(outcomeLevel(4));
  s.e.step();
  kill(s, 7);
  s.e.stepSeconds(1.0);
  kill(s, 3, true);  // 10 kills, 3 headshots
  s.ui->levelfail_fn();
  EXPECT_TRUE(s.fail->activeSelf());
  EXPECT_EQ(s.e.time().timeScale, 0.0f);
  // The clock is stopped here, so these frames alone could not bring a delay in game time to its
  // end. That is why the clock is started again below for 3 seconds, longer than the 1.5 seconds
  // that were left when the player died.
  s.e.stepFrames(600);
  EXPECT_FALSE(s.complete->activeSelf());
  EXPECT_FALSE(s.ui->iscomplete);
  EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), 4);
  EXPECT_EQ(s.e.prefs().getInt(keys::OpenLevels), 4);
  // 2 x 10 kills + 5 x 3 headshots: kills made while the complete step was pending are paid on a
  // loss too.
  EXPECT_EQ(s.wallet->GetCoins(), 35);
  // Even if something sets the clock going again, the lost level is not won.
  s.e.setTimeScale(1);
  s.e.stepSeconds(3);
  EXPECT_FALSE(s.complete->activeSelf());
  EXPECT_EQ(s.wallet->GetCoins(), 35);
}

TEST(LevelOutcome, DeathAfterTheLevelWasWonPaysNothingMore) {
  LevelScene s(outcomeLevel(4));
  s.e.step();
  kill(s, 7);
  s.e.stepSeconds(2.6);
  ASSERT_TRUE(s.ui->iscomplete);
  EXPECT_EQ(s.wallet->GetCoins(), 14);  // 2 x 7 kills
  s.ui->levelfail_fn();
  // The late death is dropped entirely: neither the flag, the panel nor the wallet changes once
  // iscomplete is set.
  EXPECT_FALSE(s.ui->isfail);
  EXPECT_FALSE(s.fail->activeSelf());
  EXPECT_EQ(s.wallet->GetCoins(), 14);
}

TEST(LevelOutcome, CompletionAdvancesTheLevelKeys) {
  struct Case {
    int level, open, nextLevel, nextOpen;
    const char* mission;
  } cases[] = {
      {0, 0, 1, 1, "1"},     {12, 12, 13, 13, "13"},
      {29, 29, 0, 30, "30"},  // the last level leads back to the first
      {5, 9, 6, 9, "6"},      // replaying an older level unlocks nothing
      {7, 3, 8, 3, "8"},      // nor does one beyond the highest open (started by number)
  };
  for (const Case& c : cases) {
    LevelScene s(outcomeLevel(c.level));
    // Set after the scene is built, so that the highest open level can differ from the level being
    // played.
    s.e.prefs().setInt(keys::OpenLevels, c.open);
    s.ui->levelcmplt_fn();
    EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), c.nextLevel) << c.level;
    EXPECT_EQ(s.e.prefs().getInt(keys::OpenLevels), c.nextOpen) << c.level;
    EXPECT_EQ(s.cMission->text, c.mission) << c.level;
    // A second run of the step changes no key again.
    s.ui->levelcmplt_fn();
    // For level 29 a second advance would show up as 1 instead of 0, since the first run has
    // already wrapped the key.
    EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), c.nextLevel) << c.level;
  }
}

TEST(LevelOutcome, RateUsOpensWithTheCompletePanelOnEveryThirdLevelOnly) {
  for (int level = 0; level < 30; ++level) {
    // Replaying with 29 open shows that the prompt depends on the level played and not on whether
    // it unlocks anything.
    for (int open : {level, 29}) {  // played first time, and replayed
      LevelScene s(outcomeLevel(level));
      s.e.prefs().setInt(keys::OpenLevels, open);
      s.ui->levelcmplt_fn();
      EXPECT_EQ(s.rateUs->activeSelf(), level % 3 == 2) << "level " << level;
    }
  }
}

TEST(LevelOutcome, TheFailRewardEqualsTheWinRewardAndChangesNoLevelKey) {
  {
    LevelScene lost(outcomeLevel(8));
    lost.e.step();
    kill(lost, 8);
    kill(lost, 2, true);
    lost.ui->levelfail_fn();
    EXPECT_EQ(texts({lost.fMission, lost.fKills, lost.fHead, lost.fCombo, lost.fDrops, lost.fTotal}),
              (std::vector<std::string>{"9", "10", "6", "20", "4", "30"}));
    EXPECT_EQ(lost.wallet->GetCoins(), 30);
    EXPECT_EQ(lost.e.prefs().getInt(keys::CurrentLevel), 8);
    EXPECT_EQ(lost.e.prefs().getInt(keys::OpenLevels), 8);
    EXPECT_TRUE(lost.ui->isfail);
    // A second report of the death pays nothing more.
    lost.ui->levelfail_fn();
    EXPECT_EQ(lost.wallet->GetCoins(), 30);
  }
  // One scene at a time: the managers are class-wide singletons.
  LevelScene won(outcomeLevel(8));
  // Setting the counters directly gives the same tally as the lost run, 10 kills and 2 headshots,
  // without scheduling a complete step.
  won.gm->killcount = 10;
  won.gm->headshot = 2;
  won.ui->levelcmplt_fn();
  EXPECT_EQ(won.wallet->GetCoins(), 30);
}

// Winning and losing each put the gameplay interstitial up (not the splash one).
TEST(LevelOutcome, BothOutcomesShowTheGameplayAdvert) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "complete" : "fail");
    LevelScene s(outcomeLevel(4));
    AdsSdkConfig config;
    config.loadDelayMs = 0;
    // Both units can be filled, so showing the wrong one would succeed and be caught by the unit
    // check at the end.
    config.unitFill = {{"splash-unit", true}, {"gameplay-unit", true}};
    AdsSdk& sdk = s.e.setService(std::make_shared<AdsSdk>(config));
    // Created inactive so that the unit ids are in place before the component wakes.
    GameObject& a = s.object("AdsManager", nullptr, false);
    auto* ads = a.addComponent<AdsManager>();
    ads->settingsFile.clear();
    ads->SplashInterstitialAdId = "splash-unit";
    ads->GameplayInterstitialAdId = "gameplay-unit";
    a.setActive(true);
    // Waits for the SDK's background work before each frame, so the result doesn't depend on
    // thread timing.
    auto pump = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        sdk.waitForIdle(std::chrono::seconds(5));
        s.e.step();
      }
    };
    pump(4);
    ASSERT_TRUE(ads->GamePlayInterstitial && ads->GamePlayInterstitial->isLoaded());
    ASSERT_FALSE(sdk.screen().fullScreen);
    if (won) {
      kill(s, 7);
      s.e.stepSeconds(2.6);
    } else {
      s.ui->levelfail_fn();
    }
    ASSERT_EQ(s.e.time().timeScale, 0.0f) << "the outcome step ran";
    pump(2);
    const auto shown = sdk.screen().fullScreen;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, AdKind::Interstitial);
    EXPECT_EQ(shown->unitId, "gameplay-unit");
  }
}

TEST(LevelOutcome, TheRewardSaturatesAtTheWalletLimit) {
  LevelScene s(outcomeLevel(3));
  s.wallet->SetCoins(INT_MAX - 10);
  // The reward itself is far beyond the range of int, and the wallet has room for only 10 more.
  // Both the total shown and the balance must stop at INT_MAX instead of wrapping round.
  s.gm->killcount = INT_MAX;
  s.gm->headshot = INT_MAX;
  s.ui->levelfail_fn();
  EXPECT_EQ(s.wallet->GetCoins(), INT_MAX);
  EXPECT_EQ(s.fTotal->text, std::to_string(INT_MAX));
}

TEST(LevelOutcome, ALevelWithoutATargetEntryCountsKillsButNeverCompletes) {
  for (int level : {5, -1, 40}) {
    LevelScene s(outcomeLevel(level));
    // With three entries left, 5 and 40 lie past the end of the table and -1 lies before it.
    s.gm->Killcounter.resize(3);
    kill(s, 100);
    EXPECT_EQ(s.gm->killcount, 100);
    EXPECT_FALSE(s.ui->IsInvoking("levelcmplt_fn")) << level;
  }
}

TEST(LevelOutcome, RestartReloadsTheSameMapWithTheClockRunning) {
  for (const char* map : {"Industrial Map", "Train Map", "Hospital Map", "City Night"}) {
    LevelScene s(outcomeLevel(6, map));
    s.ui->pause_fn();
    s.gm->killcount = 5;
    s.ui->restart_fn();
    EXPECT_EQ(s.e.time().timeScale, 1.0f);
    EXPECT_EQ(s.gm->killcount, 0);
    EXPECT_FALSE(s.pause->activeSelf());
    EXPECT_TRUE(s.tapSound->isPlaying());
    // The scene change takes effect on the next step, so the name and the marker object are
    // checked only after it.
    s.e.step();
    EXPECT_EQ(s.e.activeSceneName(), map);
    EXPECT_NE(s.e.find(std::string("Loaded ") + map), nullptr);
    EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), 6);
  }
  // A scene outside the four maps is reloaded by its own name as well.
  LevelScene other(outcomeLevel(6, "Proving Ground"));
  other.ui->restart_fn();
  other.e.step();
  EXPECT_EQ(other.e.activeSceneName(), "Proving Ground");
  EXPECT_NE(other.e.find("Level/UI"), nullptr);
}

TEST(LevelOutcome, HomeAndNextGoToTheMenuLeavingTheClockAlone) {
  {
    LevelScene s(outcomeLevel(6));
    s.ui->pause_fn();
    s.gm->killcount = 5;
    s.ui->home_fn();
    EXPECT_FALSE(s.pause->activeSelf());
    EXPECT_EQ(s.gm->killcount, 0);
    s.e.step();
    EXPECT_EQ(s.e.activeSceneName(), "MM");
    // Unlike restart_fn, home_fn and next_fn leave the time scale at 0, so it is still 0 once the
    // menu is open.
    EXPECT_EQ(s.e.time().timeScale, 0.0f);
  }
  {
    LevelScene s(outcomeLevel(6));
    s.ui->levelcmplt_fn();
    s.ui->next_fn();
    EXPECT_FALSE(s.complete->activeSelf());
    s.e.step();
    EXPECT_EQ(s.e.activeSceneName(), "MM");
    EXPECT_EQ(s.e.time().timeScale, 0.0f);
    EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), 7);
  }
}

}  // namespace
}  // namespace ql::test
