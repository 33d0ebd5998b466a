/*
 * Forwards an interstitial's calls to the shared SDK state, which guards the ad's flags and
 * handler lists with its own mutex.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdsSdkState.h"

namespace ql {

// ad_ is created through sdk_, so sdk_ must be initialized first.
InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string unitId)
    : sdk_(sdk.state_),
      ad_(sdk_->createAd(AdKind::Interstitial, unitId, AdSize{}, AdPosition::Top)),
      unitId_(std::move(unitId)) {}

InterstitialAd::~InterstitialAd() { sdk_->detach(ad_); }

void InterstitialAd::load(const AdRequest&) { sdk_->load(ad_); }

void InterstitialAd::show() { sdk_->show(ad_); }

bool InterstitialAd::isLoaded() const { return sdk_->isLoaded(*ad_); }

// Goes through the same visibility query that a banner uses.
bool InterstitialAd::isShowing() const { return sdk_->isVisible(*ad_); }

void InterstitialAd::onLoadFinished(LoadFinishedHandler handler) {
  sdk_->addLoadHandler(*ad_, std::move(handler));
}

void InterstitialAd::onAdClosed(AdClosedHandler handler) { sdk_->addClosedHandler(*ad_, std::move(handler)); }

}  // namespace ql
