#pragma once
// The game's only contact with the ads SDK: keeps a banner, the splash and gameplay interstitials
// and a rewarded video loaded, reloads each after it is shown, and routes a finished video's
// reward to the wallet. One lives for the whole run; it survives scene loads.
//
// The SDK raises its events on a thread of its own; every handler here is handed to the main
// thread first, so the wallet and the store are only touched there.
#include <memory>
#include <string>

#include "game/rewards/RewardCallFor.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Component.h"

namespace ql {

class AdsManager : public Component {
 public:
  static Ref<AdsManager> Instance;
  bool is_testing = false;
  std::string BannerId;
  std::string SplashInterstitialAdId;
  std::string GameplayInterstitialAdId;
  std::string RewardAdId;
  // Settings file (under the assets folder) whose "units" section supplies the four units and the
  // test switch; empty keeps the scene's values.
  std::string settingsFile = "config/ads.json";
  bool isFirstTime = true;
  RewardCallFor rewardCallFor = RewardCallFor::None;
  std::unique_ptr<BannerView> bannerView;
  std::unique_ptr<InterstitialAd> SplashInterstitial;
  std::unique_ptr<InterstitialAd> GamePlayInterstitial;
  std::unique_ptr<RewardedAd> rewardedAd;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBanner();
  void hideBanner();
  void RequestBanner();
  void RequestSplashInterstitial();
  void ShowSplashInstAd();
  void RequestGamePlayInterstitial();
  void ShowGamePlayInstAd();
  void RequestRewardVideoAd();
  bool isRewardAvail() const;
  void ShowRewardedVideo();
  void grantRewards();

  // SDK event handlers (run on the main thread).
  void HandleInitializationComplete(const InitializationStatus& status);
  void HandleOnSplashInterstitialAdClosed();
  void HandleOnGamePlayInterstitialAdClosed();
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const Reward& reward);

  // The SDK this manager talks to: the engine's, or one it made when the engine had none.
  AdsSdk* sdk() const;

 private:
  bool registered_ = false;
  // Wraps a handler so that it runs on the main thread, and only while this manager lives.
  template <class F>
  auto onMain(F handler);
};

}  // namespace ql
