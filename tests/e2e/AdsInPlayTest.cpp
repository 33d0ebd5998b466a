// Adverts as a player meets them in an offscreen window, driven through the window loop's own
// frames: the full-screen house ad holds the game still, a rewarded video pays only when watched
// to its end, and switching away from a level pauses it without an advert.
#include <chrono>
#include <functional>
#include <thread>

#include "OffscreenGame.h"
#include "app/AdsOverlay.h"
#include "game/level/GamePlayUIManager.h"
#include "game/progress/MyCoinManager.h"
#include "game/rewards/AdsManager.h"

namespace ql {
namespace {

class AdsInPlayTest : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sdk = engine->service<AdsSdk>();
    AdsSdkConfig c = sdk->config();
    c.autoCloseMs = 0;  // an advert stays up until the player closes it
    c.loadDelayMs = 0;
    sdk->setConfig(c);
    WindowLoopOptions o;
    o.fixedSteps = true;  // one step per drawn frame
    loop->begin(o);
  }
  // Frames as the window runs them (its own stepping, capture and drawing).
  void loopFrames(int n) {
    double idle = 0;
    for (int i = 0; i < n; ++i) ASSERT_TRUE(loop->frame(nullptr, idle));
  }
  // Until the ads manager has every advert loaded (the SDK answers on its own thread).
  void adsLoaded() {
    for (int i = 0; i < 200; ++i) {
      const AdsManager* m = AdsManager::Instance.get();
      if (m && m->SplashInterstitial && m->SplashInterstitial->isLoaded() && m->GamePlayInterstitial &&
          m->GamePlayInterstitial->isLoaded() && m->rewardedAd && m->rewardedAd->isLoaded())
        return;
      sdk->waitForIdle(std::chrono::milliseconds(20));
      loopFrames(1);
    }
    FAIL() << "the adverts never loaded";
  }
  bool adUp() const { return sdk->screen().fullScreen.has_value(); }
  void clickAt(Vec2 at) {
    loop->queue(InputEvent::mouseMotion({0, 0}, at));
    loop->queue(InputEvent::mouseDown(MouseButton::Left, at));
    loop->queue(InputEvent::mouseUp(MouseButton::Left, at));
    loopFrames(2);
  }
  void clickWidget(const char* path) {
    const UiNode* n = node(path);
    ASSERT_NE(n, nullptr) << path;
    clickAt(centre(*n));
  }
  void closeAd() {
    const ScreenRect c = AdsOverlay::closeRect(kWidth, kHeight);
    clickAt({c.x + c.w / 2, c.y + c.h / 2});
    sdk->waitForIdle(std::chrono::milliseconds(500));
    loopFrames(2);
  }
  GameObject* hud(const char* path) const {
    return engine->findIncludingInactive(std::string("HUD/") + path);
  }

  AdsSdk* sdk = nullptr;
};

TEST_F(AdsInPlayTest, TheGameStandsStillUnderTheSplashAdvertOfTheFirstPlay) {
  ASSERT_TRUE(load("MM"));
  adsLoaded();
  clickWidget("Canvas/MainPanel/Play");
  ASSERT_TRUE(adUp()) << "the first Play shows the splash advert";
  // The loading screen finishes under the advert and the level loads, but its clock stands.
  loopFrames(4 * 60);
  ASSERT_EQ(engine->activeSceneName(), "Hospital Map");
  ASSERT_TRUE(adUp());
  EXPECT_EQ(engine->time().timeSinceLevelLoad, 0.0) << "no game time under the advert";
  EXPECT_FALSE(loop->wantsMouseCaptured());

  closeAd();
  ASSERT_FALSE(adUp());
  EXPECT_EQ(engine->time().timeScale, 1.0f) << "the level's own time scale comes back";
  const double closedAt = engine->time().timeSinceLevelLoad;
  loopFrames(30);
  EXPECT_NEAR(engine->time().timeSinceLevelLoad - closedAt, 30.0 / 60.0, 1e-6) << "and the level runs";
}

TEST_F(AdsInPlayTest, TheRewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* name;
    int videoMs, watchMs;  // real time: the house video runs on the wall clock
    int paid;
  };
  const Case cases[] = {{"closed at once", 60000, 0, 0}, {"watched to its end", 300, 400, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSdkConfig config = sdk->config();
    config.rewardedVideoMs = c.videoMs;
    sdk->setConfig(config);
    ASSERT_TRUE(load("MM"));  // a fresh wallet: no video cool-down
    loopFrames(2);
    adsLoaded();
    const int coins = MyCoinManager::Instance->GetCoins();
    clickWidget("Canvas/MainPanel/WatchVideo");
    clickWidget("Canvas/WatchVideoPanel/Watch");
    ASSERT_TRUE(adUp()) << "the video plays";
    if (c.paid == 0) {
      loop->drawFrame();
      shot("rewarded_video.png");  // its countdown, for a look by eye
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.watchMs));
    closeAd();
    ASSERT_FALSE(adUp());
    EXPECT_EQ(MyCoinManager::Instance->GetCoins(), coins + c.paid);
  }
}

TEST(AdsOverlayCountdown, ARewardedVideoCountsDownItsWholeSecondsAndOtherAdvertsNone) {
  const auto t0 = AdsOverlay::Clock::now();
  const ShownAd video{AdKind::Rewarded, "video", t0};
  const ShownAd interstitial{AdKind::Interstitial, "splash", t0};
  struct Case {
    int afterMs, left;
  };
  for (const Case& c :
       {Case{0, 15}, Case{1, 15}, Case{14001, 1}, Case{14999, 1}, Case{15000, 0}, Case{60000, 0}}) {
    SCOPED_TRACE(c.afterMs);
    const auto now = t0 + std::chrono::milliseconds(c.afterMs);
    EXPECT_EQ(AdsOverlay::secondsToReward(video, 15000, now), c.left);
    EXPECT_EQ(AdsOverlay::secondsToReward(interstitial, 15000, now), 0);
  }
}

TEST_F(AdsInPlayTest, SwitchingAwayPausesTheLevelWithoutAnAdvertThePauseButtonKeepsItsAdvert) {
  ASSERT_TRUE(load("MM"));
  adsLoaded();
  engine->prefs().setInt(keys::CurrentLevel, 4);
  ASSERT_TRUE(load("Hospital Map"));
  loopFrames(10);

  loop->queue(InputEvent::focusLost());  // another window, or the browser page hidden
  EXPECT_TRUE(hud("Pause")->activeSelf()) << "paused at once";
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_FALSE(engine->prefs().dirty()) << "and saved";
  loopFrames(3);
  EXPECT_FALSE(adUp()) << "no advert for going away";

  loop->queue(InputEvent::focusGained());
  loopFrames(1);
  clickWidget("HUD/Pause/Resume");
  ASSERT_EQ(engine->time().timeScale, 1.0f);
  clickWidget("HUD/PlayerUI/Controls/Pause");
  EXPECT_TRUE(hud("Pause")->activeSelf());
  EXPECT_TRUE(adUp()) << "the pause button asks for its advert";
}

}  // namespace
}  // namespace ql
