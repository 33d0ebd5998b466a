#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSdk.h"

namespace ql {

struct AdState;
class AdsSdkState;

// A full-screen video that pays a reward when watched to the end. Showing it uses up the load;
// load again for the next showing. Every method may be called from any thread, handlers
// included. Destroying it drops its queued events: none of its handlers runs after the
// destructor returns.
// The destructor waits for a handler of this ad that is running on the worker, so never destroy
// an ad while holding a lock that its handlers take.
class RewardedAd {
 public:
  RewardedAd(AdsSdk& sdk, std::string unitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Ignored while a load is in flight.
  void load(const AdRequest& request);
  // Does nothing unless loaded and no other full-screen ad is up.
  void show();
  bool isLoaded() const;
  bool isShowing() const;
  const std::string& unitId() const { return unitId_; }

  // Raised on the SDK's worker thread.
  void onLoadFinished(LoadFinishedHandler handler);
  void onAdClosed(AdClosedHandler handler);
  // Raised just before the closed event when the video was watched to the end.
  void onUserEarnedReward(EarnedRewardHandler handler);

 private:
  std::shared_ptr<AdsSdkState> sdk_;
  std::shared_ptr<AdState> ad_;
  std::string unitId_;
};

}  // namespace ql
