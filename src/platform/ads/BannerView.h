#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSdk.h"

namespace ql {

struct AdState;
class AdsSdkState;

// A banner slot on screen. It shows as soon as it has loaded unless hidden; destroying it takes
// it off screen. Every method may be called from any thread, handlers included.
// The destructor waits for a handler of this ad that is running on the worker, so never destroy
// an ad while holding a lock that its handlers take.
class BannerView {
 public:
  BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Ignored while a load is in flight.
  void load(const AdRequest& request);
  void show();
  void hide();
  bool isLoaded() const;
  // Loaded and not hidden: what the renderer draws.
  bool isVisible() const;
  const std::string& unitId() const { return unitId_; }

  // Raised on the SDK's worker thread when a load fills or fails.
  void onLoadFinished(LoadFinishedHandler handler);

 private:
  std::shared_ptr<AdsSdkState> sdk_;
  std::shared_ptr<AdState> ad_;
  std::string unitId_;
};

}  // namespace ql
