#include <gtest/gtest.h>

#include "AdsScene.h"

namespace ql::test {

// Many events in flight from the SDK's worker while the main thread steps frames, loads scenes
// and finally quits: the manager survives every load and nothing runs after shutdown (ASan and
// TSan watch; AdsThreadedHandlersTest checks which thread each handler runs on).
TEST(AdsManagerThreaded, EventsReachTheMainThreadDuringLoadsAndQuit) {
  AdsSdkConfig config = quickAds();
  config.autoCloseMs = 1;  // every shown ad closes by itself, watched to the end
  {
    AdsScene s(config);
    s.settle();
    for (int round = 0; round < 200; ++round) {
      s.ads->rewardCallFor = RewardCallFor::Coins;
      s.ads->ShowRewardedVideo();
      s.ads->ShowGamePlayInstAd();
      s.ads->ShowSplashInstAd();
      s.e.step();  // no waiting: events arrive whenever they arrive
      if (round % 50 == 25) s.e.loadSceneFromText("Level", R"({"objects":[{"name":"Floor"}]})");
    }
    s.pump(5);
    // The wallet was in the first scene only; the manager survived every load.
    EXPECT_EQ(AdsManager::Instance.get(), s.ads);
    for (int i = 0; i < 20; ++i) {
      s.ads->ShowRewardedVideo();
      s.e.step();
    }
  }  // quit with events still in flight: ASan and TSan check that nothing runs afterwards
}

TEST(AdsManagerThreaded, RewardsPaidFromWorkerEventsLandInTheStoreOnce) {
  AdsSdkConfig config = quickAds();
  config.autoCloseMs = 1;
  AdsScene s(config);
  s.settle();
  int shows = 0;
  for (int i = 0; i < 300 && shows < 40; ++i) {
    if (s.ads->isRewardAvail()) {
      s.ads->rewardCallFor = RewardCallFor::Coins;
      s.ads->ShowRewardedVideo();
      ++shows;
    }
    s.pump(1);
  }
  s.pump(5);
  EXPECT_EQ(s.wallet->GetCoins(), shows * 500);
}

}  // namespace ql::test
