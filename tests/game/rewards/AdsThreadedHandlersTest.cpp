// The SDK raises every event on its own worker thread; each of the manager's handlers must run on
// the main thread, where the wallet and the store live. Each handler writes its own log line, so a
// log sink that notes the writing thread shows where every handler ran. (A "Threaded" suite: CI
// runs it again under ThreadSanitizer.)
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AdsScene.h"

namespace ql::test {
namespace {

// The thread each handler's line was written on, by the line's opening words.
class HandlerThreads {
 public:
  explicit HandlerThreads(Log& log) : log_(log) {
    log.addSink([this](double, std::string_view line) {
      for (const char* handler : kHandlers)
        if (line.rfind(handler, 0) == 0) {
          std::lock_guard lock(mutex_);
          seen_[handler].push_back(std::this_thread::get_id());
        }
    });
  }
  ~HandlerThreads() { log_.clearSinks(); }
  HandlerThreads(const HandlerThreads&) = delete;
  HandlerThreads& operator=(const HandlerThreads&) = delete;

  std::map<std::string, std::vector<std::thread::id>> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  static constexpr const char* kHandlers[] = {
      "Adapter: ",                                // initialisation complete
      "HandleAdClosed event received",            // either interstitial closed
      "HandleRewardedAdClosed event received",    // rewarded video closed
      "HandleRewardedAdRewarded event received",  // reward earned
  };

 private:
  Log& log_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::thread::id>> seen_;
};

TEST(AdsThreadedHandlers, EverySdkEventHandlerRunsOnTheMainThread) {
  AdsScene s;
  const std::thread::id mainThread = std::this_thread::get_id();
  ASSERT_NE(s.sdk->workerThreadId(), mainThread) << "the SDK must raise its events elsewhere";
  HandlerThreads threads(s.e.log());
  s.settle();
  auto showAndClose = [&](auto show) {
    ASSERT_TRUE(s.sdk->waitForIdle(std::chrono::seconds(5)));
    (s.ads->*show)();
    s.pump(2);
    ASSERT_TRUE(s.sdk->closeShownAd(true));
    s.pump(3);
  };
  showAndClose(&AdsManager::ShowSplashInstAd);
  showAndClose(&AdsManager::ShowGamePlayInstAd);
  s.ads->rewardCallFor = RewardCallFor::Coins;
  showAndClose(&AdsManager::ShowRewardedVideo);

  const auto seen = threads.seen();
  for (const char* handler : HandlerThreads::kHandlers) {
    SCOPED_TRACE(handler);
    ASSERT_TRUE(seen.count(handler)) << "the handler never ran";
    for (std::thread::id t : seen.at(handler)) EXPECT_EQ(t, mainThread);
  }
  EXPECT_EQ(seen.at("HandleAdClosed event received").size(), 2u) << "splash and gameplay";
  EXPECT_EQ(s.wallet->GetCoins(), 500) << "the reward reached the wallet";
}

}  // namespace
}  // namespace ql::test
