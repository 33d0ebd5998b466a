// The shipped scenes with adverts in flight: the main menu's own ads manager (kept across loads)
// over an SDK stand-in whose worker closes every shown advert after 1 ms, while the main thread
// swaps between the menu and a map as fast as it can, and finally quits with events still queued.
// Run under ThreadSanitizer (suites named *Threaded*), this is where a worker event touching a
// scene that is being torn down would show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "AdsScene.h"
#include "game/menus/LevelScenes.h"
#include "platform/ads/AdsSdk.h"

namespace ql::test {
namespace {

struct RealScenes {
  Engine e;
  AdsSdk* sdk;

  explicit RealScenes(const AdsSdkConfig& config)
      : e(realAssets()), sdk(&e.setService(std::make_shared<AdsSdk>(config))) {}

  static EngineConfig realAssets() {
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    return c;
  }

  void load(const std::string& scene) {
    std::string err;
    ASSERT_TRUE(e.loadSceneNow(scene, &err)) << err;
  }

  // Every kind of advert at once, without waiting for any of them.
  static void showEverything(AdsManager& ads) {
    ads.rewardCallFor = RewardCallFor::Coins;
    ads.ShowRewardedVideo();
    ads.ShowGamePlayInstAd();
    ads.ShowSplashInstAd();
  }
};

AdsSdkConfig closingAds() {
  AdsSdkConfig c = quickAds();
  c.autoCloseMs = 1;
  return c;
}

TEST(AdsThreadedLoads, MenuAndMapSwapWhileAdvertsComeAndGo) {
  RealScenes s(closingAds());
  s.load("MM");
  AdsManager* ads = AdsManager::Instance.get();
  ASSERT_NE(ads, nullptr) << "the menu scene has no ads manager";
  const std::string map(levelSceneName(0));
  for (int round = 0; round < 24; ++round) {
    RealScenes::showEverything(*ads);
    s.e.step();
    s.load(round % 2 == 0 ? map : "MM");  // the worker keeps delivering while this tears down and builds
    RealScenes::showEverything(*ads);
    for (int i = 0; i < 3; ++i) s.e.step();
    // The manager outlives every load, and a menu loaded again does not bring a second one.
    ASSERT_EQ(AdsManager::Instance.get(), ads) << "round " << round;
  }
  s.sdk->waitForIdle(std::chrono::seconds(5));
  s.e.step();
  EXPECT_EQ(s.e.findObjectsOfType<AdsManager>().size(), 1u);
}

// Quitting in the middle: adverts shown in the frame of a scene load and the engine gone before
// the worker is through with them. Nothing may run once it is gone (ASan and TSan watch).
TEST(AdsThreadedLoads, QuitWithAdvertsInFlightDuringALoad) {
  for (int run = 0; run < 2; ++run) {  // a new engine builds its map from scratch: slow under TSan
    RealScenes s(closingAds());
    s.load("MM");
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    s.e.step();
    for (int i = 0; i < 10; ++i) RealScenes::showEverything(*ads);
    s.e.loadScene(std::string(levelSceneName(run % 4)));  // at the end of this frame
    s.e.step();
    RealScenes::showEverything(*ads);
    if (run % 2 == 1) s.e.app().quit();
  }
}

}  // namespace
}  // namespace ql::test
