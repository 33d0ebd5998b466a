// Cross-thread delivery under load. CI also runs this suite under ThreadSanitizer, so every test
// here mixes callers on several threads with handlers on the worker.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace ql {
namespace {

using namespace std::chrono_literals;
using test::EventLog;
using test::fastConfig;
using test::Gate;
using test::kTimeout;

const AdRequest kRequest = AdRequest::Builder{}.build();

// Lives as long as the test, so a handler that runs too late finds it and reports.
struct Liveness {
  std::atomic<bool> alive{true};
  std::atomic<int>* lateCalls = nullptr;
  void touch() const {
    if (!alive.load()) lateCalls->fetch_add(1);
  }
};

TEST(AdsSdkThreaded, HandlersNeverRunForAdsDestroyedWhileTheirEventsAreInFlight) {
  AdsSdkConfig config = fastConfig();
  config.loadDelayMs = 1;
  config.autoCloseMs = 1;
  AdsSdk sdk(config);
  std::atomic<int> lateCalls{0};
  std::atomic<int> handled{0};
  constexpr int kAds = 300;
  std::vector<std::unique_ptr<Liveness>> liveness;
  for (int i = 0; i < kAds; ++i) {
    liveness.push_back(std::make_unique<Liveness>());
    liveness.back()->lateCalls = &lateCalls;
  }

  std::mutex adsMutex;
  std::vector<std::unique_ptr<RewardedAd>> ads(kAds);
  for (int i = 0; i < kAds; ++i) {
    auto ad = std::make_unique<RewardedAd>(sdk, sdk.testUnits().rewarded);
    const Liveness* live = liveness[static_cast<std::size_t>(i)].get();
    ad->onLoadFinished([live, &handled](const LoadResult&) {
      live->touch();
      handled.fetch_add(1);
    });
    ad->onUserEarnedReward([live, &handled](const Reward&) {
      live->touch();
      handled.fetch_add(1);
    });
    ad->onAdClosed([live, &handled] {
      live->touch();
      handled.fetch_add(1);
    });
    ads[static_cast<std::size_t>(i)] = std::move(ad);
  }

  // Two threads keep loads and showings going while the main thread destroys ads at random.
  std::atomic<bool> done{false};
  auto churn = [&](unsigned seed) {
    std::mt19937 random(seed);
    while (!done.load()) {
      {
        std::lock_guard lock(adsMutex);
        auto& ad = ads[random() % kAds];
        if (ad) {
          ad->load(kRequest);
          ad->show();
          if (random() % 2 == 0) sdk.closeShownAd(random() % 3 != 0);
        }
      }
      std::this_thread::yield();  // let the main thread at the lock
    }
  };
  std::thread first(churn, 1u);
  std::thread second(churn, 2u);

  // Events are flowing before the first ad goes (on a loaded machine the churn may start late).
  const auto flowing = std::chrono::steady_clock::now() + kTimeout;
  while (handled.load() == 0 && std::chrono::steady_clock::now() < flowing) std::this_thread::sleep_for(1ms);

  std::mt19937 random(3);
  std::vector<int> order(kAds);
  for (int i = 0; i < kAds; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (int i : order) {
    std::unique_ptr<RewardedAd> victim;
    {
      std::lock_guard lock(adsMutex);
      victim = std::move(ads[static_cast<std::size_t>(i)]);
    }
    victim.reset();  // outside our lock: it may wait for one of its handlers on the worker
    liveness[static_cast<std::size_t>(i)]->alive = false;
    if (i % 50 == 0) std::this_thread::sleep_for(1ms);
  }
  done = true;
  first.join();
  second.join();
  ASSERT_TRUE(sdk.waitForIdle(kTimeout));
  EXPECT_EQ(lateCalls.load(), 0);
  EXPECT_GT(handled.load(), 0);
}

TEST(AdsSdkThreaded, DestroyingAnAdWaitsForItsHandlerRunningOnTheWorker) {
  AdsSdk sdk(fastConfig());
  Gate gate;
  auto ad = std::make_unique<InterstitialAd>(sdk, sdk.testUnits().interstitial);
  std::atomic<bool> handlerFinished{false};
  ad->onLoadFinished([&](const LoadResult&) {
    gate.wait();
    handlerFinished = true;
  });
  ad->load(kRequest);
  ASSERT_TRUE(gate.waitUntilEntered());

  std::atomic<bool> destroyed{false};
  std::thread destroyer([&] {
    ad.reset();
    destroyed = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(destroyed.load());  // still held by the running handler
  gate.open();
  destroyer.join();
  EXPECT_TRUE(handlerFinished.load());
}

TEST(AdsSdkThreaded, DestroyingTheSdkWithEventsQueuedRunsNoLaterCallback) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::atomic<bool> sdkGone{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    auto sdk = std::make_unique<AdsSdk>(fastConfig());
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    BannerView banner(*sdk, sdk->testUnits().banner, AdSize::banner(), AdPosition::Top);
    auto count = [&] {
      if (sdkGone.load()) lateCalls.fetch_add(1);
      calls.fetch_add(1);
      std::this_thread::yield();  // keep the worker busy while the queue is still full
    };
    banner.onLoadFinished([&](const LoadResult&) { count(); });
    banner.load(kRequest);
    sdk->initialize([&](const InitializationStatus&) { count(); });
    for (int i = 0; i < 200; ++i) {
      ads.push_back(std::make_unique<InterstitialAd>(*sdk, sdk->testUnits().interstitial));
      ads.back()->onLoadFinished([&](const LoadResult&) { count(); });
      ads.back()->onAdClosed([&] { count(); });
      ads.back()->load(kRequest);
    }
    // A showing in flight too, from another thread.
    std::thread shower([&] {
      for (auto& ad : ads) {
        ad->show();
        sdk->closeShownAd(true);
      }
    });
    shower.join();
    sdk.reset();
    sdkGone = true;
    std::this_thread::sleep_for(1ms);
    ads.clear();  // the ads outlive the SDK and must go quietly
    EXPECT_EQ(lateCalls.load(), 0);
  }
}

TEST(AdsSdkThreaded, TheSdkMayBeDestroyedFromItsOwnHandler) {
  EventLog log;
  auto sdk = std::make_unique<AdsSdk>(fastConfig());
  std::unique_ptr<AdsSdk>* holder = &sdk;
  std::vector<std::unique_ptr<InterstitialAd>> ads;
  Gate gate;  // holds the worker until every load is queued behind the first
  for (int i = 0; i < 5; ++i) {
    ads.push_back(std::make_unique<InterstitialAd>(*sdk, sdk->testUnits().interstitial));
  }
  ads[0]->onLoadFinished([&](const LoadResult&) {
    gate.wait();
    holder->reset();
    log.add("sdk destroyed");
  });
  for (std::size_t i = 1; i < ads.size(); ++i) {
    ads[i]->onLoadFinished([&](const LoadResult&) { log.add("late load"); });
  }
  for (auto& ad : ads) ad->load(kRequest);
  ASSERT_TRUE(gate.waitUntilEntered());
  gate.open();
  ASSERT_TRUE(log.waitFor(1));
  ads.clear();  // waits for the first ad's handler to return
  EXPECT_EQ(log.entries(), std::vector<std::string>{"sdk destroyed"});
}

// The game's own use: handlers replace their ads under the manager's lock, the main thread shows
// whatever is loaded and another thread (the screen's close control) ends the showings.
TEST(AdsSdkThreaded, GameLikeManagerReplacesAdsFromHandlersWhileTheMainThreadShows) {
  AdsSdkConfig config = fastConfig();
  config.loadDelayMs = 1;
  auto owner = std::make_unique<AdsSdk>(config);
  AdsSdk& sdk = *owner;  // handlers must not read `owner` while it is being reset

  struct Manager {
    std::mutex mutex;
    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<RewardedAd> rewarded;
    int closed = 0;
    int rewards = 0;
    bool rewardPending = false;  // set by a reward, cleared by the rewarded close that follows it
    int outOfOrder = 0;
  } manager;

  // Each request hands the replaced ad back out of the lock before destroying it.
  std::function<void()> requestInterstitial = [&] {
    auto ad = std::make_unique<InterstitialAd>(sdk, sdk.testUnits().interstitial);
    ad->onAdClosed([&] {
      {
        std::lock_guard lock(manager.mutex);
        ++manager.closed;
        if (manager.rewardPending) ++manager.outOfOrder;
      }
      requestInterstitial();
    });
    ad->load(kRequest);
    std::unique_ptr<InterstitialAd> old;
    std::lock_guard lock(manager.mutex);
    old = std::exchange(manager.interstitial, std::move(ad));
  };
  std::function<void()> requestRewarded = [&] {
    auto ad = std::make_unique<RewardedAd>(sdk, sdk.testUnits().rewarded);
    ad->onUserEarnedReward([&](const Reward&) {
      std::lock_guard lock(manager.mutex);
      ++manager.rewards;
      if (manager.rewardPending) ++manager.outOfOrder;
      manager.rewardPending = true;
    });
    ad->onAdClosed([&] {
      {
        std::lock_guard lock(manager.mutex);
        ++manager.closed;
        manager.rewardPending = false;
      }
      requestRewarded();
    });
    ad->load(kRequest);
    std::unique_ptr<RewardedAd> old;
    std::lock_guard lock(manager.mutex);
    old = std::exchange(manager.rewarded, std::move(ad));
  };
  requestInterstitial();
  requestRewarded();

  std::atomic<bool> done{false};
  std::thread closer([&] {
    for (int i = 0; !done.load(); ++i) {
      sdk.closeShownAd(i % 2 == 0);
      std::this_thread::sleep_for(100us);
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
    {
      std::lock_guard lock(manager.mutex);
      if (manager.closed >= 60) break;
      if (i % 2 == 0) manager.interstitial->show();
      if (i % 2 == 1) manager.rewarded->show();
    }
    std::this_thread::sleep_for(50us);
  }
  done = true;
  closer.join();
  owner.reset();  // with loads and closes still in flight

  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
  std::lock_guard lock(manager.mutex);
  interstitial = std::move(manager.interstitial);
  rewarded = std::move(manager.rewarded);
  EXPECT_GE(manager.closed, 60);
  EXPECT_GT(manager.rewards, 0);
  EXPECT_EQ(manager.outOfOrder, 0);
}

}  // namespace
}  // namespace ql
