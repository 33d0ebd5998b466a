/*
 * Exercises the in-level controls on a real scene: sound and frame-rate set-up, HUD counters,
 * pause, ads, the health kit, pop-ups and the rate panel. Handlers are called directly, and the
 * engine is stepped wherever a result appears only on a later frame. Stored preferences feed the
 * counters and the kit, while pausing works through the time scale, so anything waiting on game
 * time halts with it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "LevelScene.h"
#include "game/rewards/AdsManager.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Application.h"
#include "platform/kit/PlayerVitals.h"

namespace ql::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

LevelOptions controlsLevel(int level = 4) {
  LevelOptions o;
  o.level = level;
  o.assetsDir = QL_TEST_DATA_DIR;
  return o;
}

TEST(LevelControls, OpeningTheLevelKeepsTheScreenOnAtSixtyFramesAndSetsTheMusic) {
  struct Case {
    int music;
    bool playing;
    float tap, m1, m2, m3;
  } cases[] = {
      {0, true, 1, 1, 1, 0.5f},
      {1, false, 0, 0, 0, 0},              // the button click goes silent too
      {7, false, 0.3f, 0.3f, 0.3f, 0.3f},  // an unknown value leaves the sources as they are
  };
  for (const Case& c : cases) {
    // The music setting takes effect as the level opens, so each case needs a scene of its own.
    LevelScene s(controlsLevel(), c.music);
    EXPECT_EQ(s.e.app().sleepTimeout, Application::kSleepNever);
    EXPECT_EQ(s.e.app().targetFrameRate, 60);
    for (AudioSource* m : {s.music1, s.music2, s.music3}) EXPECT_EQ(m->isPlaying(), c.playing) << c.music;
    EXPECT_FLOAT_EQ(s.tapSound->volume, c.tap) << c.music;
    EXPECT_FLOAT_EQ(s.music1->volume, c.m1);
    EXPECT_FLOAT_EQ(s.music2->volume, c.m2);
    EXPECT_FLOAT_EQ(s.music3->volume, c.m3);
  }
}

TEST(LevelControls, TheHudCountersFollowTheStoredItemsEveryFrame) {
  LevelScene s(controlsLevel());
  s.e.prefs().setInt(keys::Grenade, 4);
  s.e.prefs().setInt(keys::Healthkit, 2);
  s.e.step();
  EXPECT_EQ(s.grenades->text, "4");
  EXPECT_EQ(s.healthkits->text, "2");
  // A second change shows that the text is refreshed by later frames too, and not only filled in
  // when the level opens.
  s.e.prefs().setInt(keys::Grenade, 3);
  s.e.step();
  EXPECT_EQ(s.grenades->text, "3");
}

TEST(LevelControls, PauseShowsTheCountsAndFreezesThePendingCompleteStepUntilResume) {
  LevelScene s(controlsLevel(4));  // target 7
  s.e.step();
  // Seven kills meet the target and start the wait of 2.5 s before the complete panel.
  for (int i = 0; i < 7; ++i) s.gm->zombiekill();
  // Set directly to tell the count from the cash: at 5 a head shot, two of them would read 10.
  s.gm->headshot = 2;
  s.e.stepSeconds(1.0);
  s.ui->pause_fn();
  EXPECT_EQ(s.e.time().timeScale, 0.0f);
  EXPECT_TRUE(s.pause->activeSelf());
  // The stored level counts from 0 and the panel from 1, so level 4 reads as mission 5.
  EXPECT_EQ(s.pMission->text, "5");
  EXPECT_EQ(s.pKills->text, "7");
  EXPECT_EQ(s.pHead->text, "2") << "the pause panel shows the count itself, not the cash";
  // Ten seconds of frames, far more than the 1.5 s still to wait, so a wait that ignored the pause
  // would show the panel here.
  s.e.stepFrames(600);
  EXPECT_FALSE(s.complete->activeSelf());
  s.ui->resume_fn();
  EXPECT_EQ(s.e.time().timeScale, 1.0f);
  EXPECT_FALSE(s.pause->activeSelf());
  // One second of the 2.5 s passed before the pause, which leaves 1.5 s. The check just before and
  // the one just after show that the wait carries on where it stopped and does not start again.
  s.e.stepSeconds(1.5 - 2 * kFrame);
  EXPECT_FALSE(s.complete->activeSelf());
  s.e.stepFrames(3);
  EXPECT_TRUE(s.complete->activeSelf());
}

TEST(LevelControls, EachPauseAsksForOneInterstitialAndResumeForNone) {
  LevelScene s(controlsLevel());
  AdsSdkConfig config;
  config.adapters = {{"QlHouseAds", true, "", 0}};
  config.loadDelayMs = 0;
  AdsSdk& sdk = s.e.setService(std::make_shared<AdsSdk>(config));
  auto& a = s.e.createObject("Ads");
  // Held inactive until its fields are set, so the manager starts with the test settings and not
  // its defaults.
  a.setActive(false);
  AdsManager* ads = a.addComponent<AdsManager>();
  ads->settingsFile.clear();
  ads->is_testing = true;
  a.setActive(true);
  // Lets the SDK finish its pending work before every frame, so the frame that follows can pick up
  // the results and the outcome does not hang on thread timing.
  auto pump = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      sdk.waitForIdle(std::chrono::seconds(5));
      s.e.step();
    }
  };
  pump(4);
  // The second round needs a fresh interstitial after the first was closed, which shows that the
  // manager loads another one.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ads->GamePlayInterstitial && ads->GamePlayInterstitial->isLoaded());
    s.ui->pause_fn();
    sdk.waitForIdle(std::chrono::seconds(5));
    ASSERT_TRUE(sdk.screen().fullScreen) << round;
    EXPECT_TRUE(sdk.closeShownAd(true));
    pump(3);
    s.ui->resume_fn();
    // Gives an ad wrongly requested by the resume time to appear before the screen is checked.
    sdk.waitForIdle(std::chrono::seconds(5));
    EXPECT_FALSE(sdk.screen().fullScreen) << round;
    pump(3);
  }
  s.e.shutdown();  // the manager survives scene loads; end it before the SDK goes
}

TEST(LevelControls, TheHealthKitSetsThePlayerToTwoHundredAndSpendsOneKit) {
  struct Case {
    int kits, kitsAfter;
    float hpAfter;
  } cases[] = {{0, 0, 35}, {1, 0, 200}, {3, 2, 200}};
  for (const Case& c : cases) {
    LevelScene s(controlsLevel());
    auto& p = s.e.createObject("Player");
    p.tag = "Player";
    PlayerVitals* vitals = p.addComponent<PlayerVitals>();
    // Far enough from 200 to tell the outcomes apart: without a kit it stays at 35, and with one
    // it becomes exactly 200, not 235.
    vitals->hitPoints = 35;
    s.e.prefs().setInt(keys::Healthkit, c.kits);
    s.ui->Healthkit_fn();
    EXPECT_EQ(s.e.prefs().getInt(keys::Healthkit), c.kitsAfter) << c.kits;
    EXPECT_FLOAT_EQ(vitals->hitPoints, c.hpAfter) << c.kits;
  }
  LevelScene nobody(controlsLevel());
  nobody.e.prefs().setInt(keys::Healthkit, 3);
  nobody.ui->Healthkit_fn();
  EXPECT_EQ(nobody.e.prefs().getInt(keys::Healthkit), 3) << "no player: the kit is kept";
}

TEST(LevelControls, PopUpsAreCopiedOntoTheirAnchorsAndSwitchTheTemplatesAnimation) {
  struct Case {
    // Member pointers let one test body run both pop-ups; they are applied to the fresh scene of
    // each case.
    void (GamePlayUIManager::*handler)();
    GameObject* LevelScene::*image;
    GameObject* LevelScene::*anchor;
    const char* parameter;
    int headshortLines;
  } cases[] = {
      {&GamePlayUIManager::headshort_fn, &LevelScene::headshotImage, &LevelScene::headshotAnchor,
       "IsHeadShot", 1},
      {&GamePlayUIManager::cashon_fn, &LevelScene::cashImage, &LevelScene::cashAnchor, "IsCash", 0},
  };
  for (const Case& c : cases) {
    LevelScene s(controlsLevel());
    GameObject* anchor = s.*c.anchor;
    // The tilt makes the rotation check below mean something: a copy that took over its anchor's
    // rotation would be 40 degrees off upright.
    anchor->transform().localRotation = Quat::euler(0, 0, 40);
    (s.ui->*c.handler)();
    EXPECT_EQ(s.e.log().count("Headshort"), c.headshortLines);
    ASSERT_EQ(anchor->transform().childCount(), 1);
    GameObject& copy = anchor->transform().child(0)->gameObject();
    EXPECT_EQ(copy.name, (s.*c.image)->name);
    EXPECT_NEAR((copy.transform().position() - anchor->transform().position()).length(), 0, 1e-4f);
    EXPECT_NEAR(angleBetween(copy.transform().rotation(), Quat::identity()), 0, 1e-3f);
    EXPECT_TRUE((s.*c.image)->getComponent<Animator>()->GetBool(c.parameter));
    EXPECT_FALSE(copy.getComponent<Animator>()->GetBool(c.parameter))
        << "the template is switched, not the copy";
    EXPECT_EQ(s.wallet->GetCoins(), 0) << "pop-ups pay nothing";
  }
}

TEST(LevelControls, RateUsOpensOnlyAWebAddressAndClosesThePanel) {
  // The accepted rows show that the scheme may be in upper or lower case. The refused ones cover
  // an empty address, other schemes, a missing host, a space, a quote and a line break.
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=quarantine.line", true},
      {"HTTP://example.com/rate", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\";rm -rf ~", false},
      {"https://example.com/\nx", false},
  };
  for (const Case& c : cases) {
    LevelScene s(controlsLevel());
    s.rateUs->setActive(true);
    s.ui->rateUsUrl = c.url;
    s.ui->Rate_Us_Yes();
    // The panel closes whether or not the address was accepted.
    EXPECT_FALSE(s.rateUs->activeSelf());
    EXPECT_EQ(s.e.app().openedURLs().size(), c.opened ? 1u : 0u) << c.url;
    if (c.opened) {
      EXPECT_EQ(s.e.app().openedURLs()[0], c.url);
    }
  }
  LevelScene s(controlsLevel());
  s.rateUs->setActive(true);
  // Choosing five stars leaves the rate button usable but opens nothing by itself, as the empty
  // list at the end confirms.
  s.ui->FiveStar_click();
  EXPECT_TRUE(s.rateBtn->getComponent<Button>()->interactable);
  s.ui->Rate_Us_No();
  EXPECT_FALSE(s.rateUs->activeSelf());
  EXPECT_TRUE(s.e.app().openedURLs().empty());
}

}  // namespace
}  // namespace ql::test
