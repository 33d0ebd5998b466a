/*
 * Keeps a set of ads loaded for the whole run and turns a watched rewarded video into coins. Awake
 * claims the shared Instance, Start settles the unit ids, starts the SDK and asks for a banner,
 * and the initialization event requests the full set. An interstitial or rewarded ad is replaced
 * through a new request when it closes, and a show call that finds nothing loaded makes a request
 * instead. SDK events pass through onMain to the main thread. rewardCallFor carries a video's
 * purpose from the tap that starts it to grantRewards, which clears it.
 */
#include "game/rewards/AdsManager.h"

#include <charconv>

#include "game/progress/CoinVideo.h"
#include "game/progress/MyCoinManager.h"
#include "platform/ads/AdUnitSettings.h"
#include "platform/core/AssetPath.h"
#include "platform/core/CharConv.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {
// The wallet's coin video is ours: a rewarded video that pays in coins.
[[maybe_unused]] const bool kCoinVideoInstalled = [] {
  // Both hooks look the manager up when they are called, since Instance is still empty when this
  // initializer runs at program start. Without a manager, no video is reported as ready and show
  // does nothing.
  CoinVideo::ready = [] {
    AdsManager* ads = AdsManager::Instance.get();
    return ads && ads->isRewardAvail();
  };
  CoinVideo::show = [] {
    if (AdsManager* ads = AdsManager::Instance.get()) {
      // The purpose is set before the video starts, because grantRewards has nothing else to tell
      // it what to pay.
      ads->rewardCallFor = RewardCallFor::Coins;
      ads->ShowRewardedVideo();
    }
  };
  return true;
}();
}  // namespace

Ref<AdsManager> AdsManager::Instance;

// The returned callable may run on the SDK's thread, so all it does there is post a job. The
// manager is looked up through its Ref when that job runs on the main thread; if it is gone by
// then, the event is dropped.
template <class F>
auto AdsManager::onMain(F handler) {
  MainThreadQueue* queue = &engine().mainThread();
  Ref<AdsManager> self(this);
  return [queue, self, handler](auto&&... args) {
    // Arguments are copied: the SDK's may not outlive its event.
    queue->post([self, handler, args...]() {
      if (AdsManager* m = self.get()) handler(*m, args...);
    });
  };
}

void AdsManager::Awake() {
  if (Instance) {
    // The registered manager keeps its ads, its first-play flag and its routing.
    engine().destroy(gameObject());
    return;
  }
  Instance = Ref<AdsManager>(this);
  // Set only on the manager that took Instance, so Start does no setup on a duplicate.
  registered_ = true;
  engine().dontDestroyOnLoad(gameObject());
}

// The SDK is made on first use and registered with the engine, so later calls find the same one.
AdsSdk* AdsManager::sdk() const {
  if (AdsSdk* s = engine().service<AdsSdk>()) return s;
  return &engine().setService(std::make_shared<AdsSdk>());
}

void AdsManager::Start() {
  if (!registered_) return;
  if (!settingsFile.empty()) {
    AdUnitSettingsLoad units = loadAdUnitSettings(assetFile(engine().assetsDir(), settingsFile));
    // An error is logged but does not stop the copy: the four ids and the test switch take
    // whatever the loader returned.
    if (!units.error.empty()) logLine(units.error);
    BannerId = units.settings.bannerId;
    SplashInterstitialAdId = units.settings.splashInterstitialAdId;
    GameplayInterstitialAdId = units.settings.gameplayInterstitialAdId;
    RewardAdId = units.settings.rewardAdId;
    is_testing = units.settings.isTesting;
  }
  AdsSdk* s = sdk();
  // Checked after the file is read, so the file can turn testing on and the test units then
  // replace its ids. Both interstitials share one test unit.
  if (is_testing) {
    AdTestUnits test = s->testUnits();
    BannerId = test.banner;
    SplashInterstitialAdId = test.interstitial;
    GameplayInterstitialAdId = test.interstitial;
    RewardAdId = test.rewarded;
  }
  s->initialize(
      onMain([](AdsManager& m, const InitializationStatus& st) { m.HandleInitializationComplete(st); }));
  ShowBanner();
}

void AdsManager::OnDestroy() {
  // Dropping the ad objects drops their queued events.
  bannerView.reset();
  SplashInterstitial.reset();
  GamePlayInterstitial.reset();
  rewardedAd.reset();
}

void AdsManager::HandleInitializationComplete(const InitializationStatus& status) {
  for (const auto& [name, adapter] : status) {
    if (adapter.state == AdapterState::NotReady) {
      logLine("Adapter: " + name + " not ready.");
      continue;
    }
    logLine("Adapter: " + name + " is initialized.");
    RequestBanner();
    RequestSplashInterstitial();
    RequestGamePlayInterstitial();
    RequestRewardVideoAd();
  }
}

void AdsManager::ShowBanner() {
  if (bannerView) {
    bannerView->show();
  } else {
    RequestBanner();
  }
}

void AdsManager::hideBanner() {
  if (bannerView) bannerView->hide();
}

// Replaces any banner already held. The new one ends hidden, so a later ShowBanner is needed to
// make it visible.
void AdsManager::RequestBanner() {
  bannerView = std::make_unique<BannerView>(*sdk(), BannerId, AdSize::banner(), AdPosition::Top);
  bannerView->load(AdRequest::Builder().build());
  bannerView->hide();
}

void AdsManager::RequestSplashInterstitial() {
  SplashInterstitial = std::make_unique<InterstitialAd>(*sdk(), SplashInterstitialAdId);
  SplashInterstitial->onAdClosed(onMain([](AdsManager& m) { m.HandleOnSplashInterstitialAdClosed(); }));
  SplashInterstitial->load(AdRequest::Builder().build());
}

void AdsManager::ShowSplashInstAd() {
  if (SplashInterstitial && SplashInterstitial->isLoaded()) {
    SplashInterstitial->show();
  } else {
    RequestSplashInterstitial();
  }
}

void AdsManager::RequestGamePlayInterstitial() {
  GamePlayInterstitial = std::make_unique<InterstitialAd>(*sdk(), GameplayInterstitialAdId);
  GamePlayInterstitial->onAdClosed(onMain([](AdsManager& m) { m.HandleOnGamePlayInterstitialAdClosed(); }));
  GamePlayInterstitial->load(AdRequest::Builder().build());
}

void AdsManager::ShowGamePlayInstAd() {
  if (GamePlayInterstitial && GamePlayInterstitial->isLoaded()) {
    GamePlayInterstitial->show();
  } else {
    RequestGamePlayInterstitial();
  }
}

// Each video gets a new object, so both handlers must be attached every time; without the first, a
// watched video would pay nothing.
void AdsManager::RequestRewardVideoAd() {
  rewardedAd = std::make_unique<RewardedAd>(*sdk(), RewardAdId);
  rewardedAd->onUserEarnedReward(onMain([](AdsManager& m, const Reward& r) { m.HandleUserEarnedReward(r); }));
  rewardedAd->onAdClosed(onMain([](AdsManager& m) { m.HandleRewardedAdClosed(); }));
  rewardedAd->load(AdRequest::Builder().build());
}

bool AdsManager::isRewardAvail() const { return rewardedAd && rewardedAd->isLoaded(); }

void AdsManager::ShowRewardedVideo() {
  if (rewardedAd && rewardedAd->isLoaded()) {
    rewardedAd->show();
  } else {
    RequestRewardVideoAd();
  }
}

void AdsManager::HandleOnSplashInterstitialAdClosed() {
  logLine("HandleAdClosed event received");
  RequestSplashInterstitial();
}

void AdsManager::HandleOnGamePlayInterstitialAdClosed() {
  logLine("HandleAdClosed event received");
  RequestGamePlayInterstitial();
}

void AdsManager::HandleRewardedAdClosed() {
  logLine("HandleRewardedAdClosed event received");
  RequestRewardVideoAd();
}

static std::string defaultDecimal(double v) {
  char buf[64];
  auto res = toChars(buf, buf + sizeof buf, v);  // shortest form that reads back: 10, 0.5
  return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
}

// The SDK's amount and type are only logged; the payout depends on rewardCallFor and the wallet's
// Reward.
void AdsManager::HandleUserEarnedReward(const Reward& reward) {
  logLine("HandleRewardedAdRewarded event received for " + defaultDecimal(reward.amount) + " " + reward.type);
  grantRewards();
}

void AdsManager::grantRewards() {
  if (rewardCallFor == RewardCallFor::Coins) {
    if (MyCoinManager* wallet = MyCoinManager::Instance.get()) wallet->Reward();
  }
  // Cleared even when nothing was paid, so a repeated reward event cannot pay for the same
  // request. Fuel has no payout here.
  rewardCallFor = RewardCallFor::None;
}

QL_REFLECT(AdsManager) {
  t.field("is_testing", &AdsManager::is_testing);
  t.field("BannerId", &AdsManager::BannerId);
  t.field("SplashInterstitialAdId", &AdsManager::SplashInterstitialAdId);
  t.field("GameplayInterstitialAdId", &AdsManager::GameplayInterstitialAdId);
  t.field("RewardAdId", &AdsManager::RewardAdId);
  t.field("settingsFile", &AdsManager::settingsFile);
  t.method("ShowBanner", &AdsManager::ShowBanner);
  t.method("hideBanner", &AdsManager::hideBanner);
  t.method("ShowSplashInstAd", &AdsManager::ShowSplashInstAd);
  t.method("ShowGamePlayInstAd", &AdsManager::ShowGamePlayInstAd);
  t.method("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
}

}  // namespace ql
