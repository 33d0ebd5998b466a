/*
 * Forwards a rewarded ad's calls to the shared SDK state, from creating the ad entry in the
 * constructor to detaching it in the destructor.
 */
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdsSdkState.h"

namespace ql {

// createAd takes a size and position for every kind of ad; a rewarded one passes a default size
// and Top.
RewardedAd::RewardedAd(AdsSdk& sdk, std::string unitId)
    : sdk_(sdk.state_),
      ad_(sdk_->createAd(AdKind::Rewarded, unitId, AdSize{}, AdPosition::Top)),
      unitId_(std::move(unitId)) {}

RewardedAd::~RewardedAd() { sdk_->detach(ad_); }

void RewardedAd::load(const AdRequest&) { sdk_->load(ad_); }

void RewardedAd::show() { sdk_->show(ad_); }

bool RewardedAd::isLoaded() const { return sdk_->isLoaded(*ad_); }

bool RewardedAd::isShowing() const { return sdk_->isVisible(*ad_); }

void RewardedAd::onLoadFinished(LoadFinishedHandler handler) {
  sdk_->addLoadHandler(*ad_, std::move(handler));
}

void RewardedAd::onAdClosed(AdClosedHandler handler) { sdk_->addClosedHandler(*ad_, std::move(handler)); }

void RewardedAd::onUserEarnedReward(EarnedRewardHandler handler) {
  sdk_->addRewardHandler(*ad_, std::move(handler));
}

}  // namespace ql
