/*
 * Forwards banner calls to the SDK state it shares with other ad objects; the view itself keeps
 * just its ad handle and the unit id.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdsSdkState.h"

namespace ql {

// Members initialize in declaration order, so createAd reads unitId before the last initializer
// moves it away.
BannerView::BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(sdk.state_),
      ad_(sdk_->createAd(AdKind::Banner, unitId, size, position)),
      unitId_(std::move(unitId)) {}

BannerView::~BannerView() { sdk_->detach(ad_); }

void BannerView::load(const AdRequest&) { sdk_->load(ad_); }

void BannerView::show() { sdk_->show(ad_); }

void BannerView::hide() { sdk_->hide(ad_); }

bool BannerView::isLoaded() const { return sdk_->isLoaded(*ad_); }

bool BannerView::isVisible() const { return sdk_->isVisible(*ad_); }

void BannerView::onLoadFinished(LoadFinishedHandler handler) {
  sdk_->addLoadHandler(*ad_, std::move(handler));
}

}  // namespace ql
