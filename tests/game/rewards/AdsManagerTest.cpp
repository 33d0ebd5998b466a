#include <gtest/gtest.h>

#include "AdsScene.h"
#include "game/progress/PrefKeys.h"

namespace ql::test {

TEST(AdsManager, InitialisationRequestsEveryAdKindAndTheBannerLoadsHidden) {
  AdsScene s;
  s.settle();
  EXPECT_TRUE(s.e.log().contains("Adapter: QlHouseAds is initialized."));
  EXPECT_EQ(s.ads->BannerId, s.sdk->testUnits().banner);  // the test switch
  EXPECT_EQ(s.ads->GameplayInterstitialAdId, s.sdk->testUnits().interstitial);
  ASSERT_TRUE(s.ads->bannerView && s.ads->SplashInterstitial && s.ads->GamePlayInterstitial &&
              s.ads->rewardedAd);
  EXPECT_TRUE(s.ads->bannerView->isLoaded());
  EXPECT_FALSE(s.ads->bannerView->isVisible());
  EXPECT_TRUE(s.ads->SplashInterstitial->isLoaded());
  EXPECT_TRUE(s.ads->GamePlayInterstitial->isLoaded());
  EXPECT_TRUE(s.ads->isRewardAvail());
}

TEST(AdsManager, AdaptersAreReportedInOrderAndOnlyReadyOnesRequest) {
  // The false marks the only adapter as not ready, so no adapter leads to a video request.
  AdsScene s(quickAds({{"Sleepy", false, "", 0}}));
  s.settle();
  EXPECT_TRUE(s.e.log().contains("Adapter: Sleepy not ready."));
  EXPECT_FALSE(s.ads->rewardedAd);
  EXPECT_FALSE(s.ads->isRewardAvail());
  ASSERT_TRUE(s.ads->bannerView);  // only the start step's hidden banner
}

TEST(AdsManager, TwoReadyAdaptersRequestTwiceAndKeepTheLaterObjects) {
  AdsScene s(quickAds({{"A", true, "", 0}, {"B", true, "", 0}}));
  s.settle();
  auto lines = s.e.log().captured();
  auto a = std::find(lines.begin(), lines.end(), "Adapter: A is initialized.");
  auto b = std::find(lines.begin(), lines.end(), "Adapter: B is initialized.");
  ASSERT_TRUE(a != lines.end() && b != lines.end());
  EXPECT_LT(a, b);
  // The replaced objects are gone: one banner slot and one loaded video remain.
  EXPECT_LE(s.sdk->screen().banners.size(), 1u);
  EXPECT_TRUE(s.ads->isRewardAvail());
}

TEST(AdsManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsState) {
  AdsScene s;
  s.settle();
  // Both fields get values that show whether the second manager disturbed the first one's state;
  // the video's address is kept for the same reason.
  s.ads->isFirstTime = false;
  s.ads->rewardCallFor = RewardCallFor::Coins;
  RewardedAd* video = s.ads->rewardedAd.get();
  auto& other = s.e.createObject("AdsManager2");
  other.addComponent<AdsManager>();
  s.pump(2);
  EXPECT_EQ(s.e.find("AdsManager2"), nullptr);
  EXPECT_EQ(AdsManager::Instance.get(), s.ads);
  EXPECT_FALSE(s.ads->isFirstTime);
  EXPECT_EQ(s.ads->rewardCallFor, RewardCallFor::Coins);
  EXPECT_EQ(s.ads->rewardedAd.get(), video);
}

TEST(AdsManager, SurvivesASceneLoad) {
  AdsScene s;
  s.settle();
  ASSERT_TRUE(s.e.loadSceneFromText("Next", R"({"objects":[{"name":"Thing"}]})"));
  EXPECT_EQ(AdsManager::Instance.get(), s.ads);
  EXPECT_TRUE(s.ads->isRewardAvail());
}

TEST(AdsManager, ShowBeforeInitialisationRequestsAndShowsNothing) {
  AdsScene s;
  // Before the first frame: Start (and so initialisation) has not run.
  s.ads->ShowGamePlayInstAd();
  // The call leaves a requested interstitial behind, but an advert that has not loaded cannot
  // cover the screen.
  EXPECT_TRUE(s.ads->GamePlayInterstitial);
  EXPECT_FALSE(s.sdk->screen().fullScreen.has_value());
}

TEST(AdsManager, InterstitialClosedLogsAndRequestsAFreshOne) {
  AdsScene s;
  s.settle();
  // Kept only to compare addresses: closing makes the manager replace the object, so this pointer
  // must not be followed afterwards.
  InterstitialAd* first = s.ads->GamePlayInterstitial.get();
  s.ads->ShowGamePlayInstAd();
  ASSERT_TRUE(s.sdk->screen().fullScreen.has_value());
  s.sdk->closeShownAd(true);
  s.pump(2);
  EXPECT_EQ(s.e.log().count("HandleAdClosed event received"), 1);
  EXPECT_NE(s.ads->GamePlayInterstitial.get(), first);
  EXPECT_TRUE(s.ads->GamePlayInterstitial->isLoaded());
}

TEST(AdsManager, EarnedRewardPaysOnlyWhenRoutedToCoins) {
  struct Case {
    RewardCallFor routing;
    int paid;
  } cases[] = {{RewardCallFor::None, 0}, {RewardCallFor::Fuel, 0}, {RewardCallFor::Coins, 500}};
  for (auto c : cases) {
    // A new scene for each routing starts the wallet at 0, so the balance is exactly what this one
    // video paid.
    AdsScene s;
    s.settle();
    s.ads->rewardCallFor = c.routing;
    s.ads->ShowRewardedVideo();
    ASSERT_TRUE(s.sdk->closeShownAd(true));
    s.pump(2);
    EXPECT_TRUE(s.e.log().contains("HandleRewardedAdRewarded event received for 10 coins"));
    // The SDK's event speaks of 10 coins, yet the wallet gains 500: the amount in the event does
    // not set the payment.
    EXPECT_EQ(s.wallet->GetCoins(), c.paid) << static_cast<int>(c.routing);
    EXPECT_EQ(s.congrats->activeSelf(), c.paid > 0);
    // The routing is cleared whatever it was, so each video needs it set again before it is shown.
    EXPECT_EQ(s.ads->rewardCallFor, RewardCallFor::None);
    EXPECT_EQ(s.e.log().count("HandleRewardedAdClosed event received"), 1);
    EXPECT_TRUE(s.ads->isRewardAvail());  // a fresh video was requested
  }
}

TEST(AdsManager, VideoClosedEarlyKeepsTheRouting) {
  AdsScene s;
  s.settle();
  s.ads->rewardCallFor = RewardCallFor::Coins;
  s.ads->ShowRewardedVideo();
  // False closes the video without an earned reward; nothing clears the routing then, and it is
  // still Coins for the next show.
  s.sdk->closeShownAd(false);
  s.pump(2);
  EXPECT_EQ(s.wallet->GetCoins(), 0);
  EXPECT_EQ(s.ads->rewardCallFor, RewardCallFor::Coins);
}

TEST(WatchVideo, WithAVideoItPlaysForCoinsAndStartsTheCoolDown) {
  AdsScene s;
  s.settle();
  s.wallet->showrewardedvideo();
  // The button sets the routing itself, which is why this test never assigns it.
  EXPECT_EQ(s.ads->rewardCallFor, RewardCallFor::Coins);
  ASSERT_TRUE(s.sdk->screen().fullScreen.has_value());
  s.sdk->closeShownAd(true);
  s.pump(2);
  EXPECT_EQ(s.wallet->GetCoins(), 500);
  EXPECT_EQ(s.e.prefs().getInt(keys::TotalCoins), 500);
  s.e.stepSeconds(3.0);
  EXPECT_EQ(s.wallet->counter, 3);
}

TEST(WatchVideo, WithoutAVideoTheNoticeShowsAndTheCountClimbsOnePerPressPerSecond) {
  // With no ready adapter there is no video to play, but a press still starts the count, one per
  // second.
  AdsScene s(quickAds({{"Sleepy", false, "", 0}}));
  s.settle();
  s.wallet->showrewardedvideo();
  EXPECT_TRUE(s.notice->activeSelf());
  s.e.stepSeconds(2.0);
  EXPECT_FALSE(s.notice->activeSelf());  // hidden 2 s later
  EXPECT_EQ(s.wallet->counter, 2);
  s.wallet->showrewardedvideo();  // within the minute: notice again, and two repetitions now
  EXPECT_TRUE(s.notice->activeSelf());
  s.e.stepSeconds(3.0);
  EXPECT_EQ(s.wallet->counter, 2 + 2 * 3);  // both repetitions tick at 3, 4 and 5 s
}

TEST(WatchVideo, APressAfterTheCountReachesSixtyClearsTheCoolDown) {
  AdsScene s;
  s.settle();
  // Set by hand to spare the test a minute of stepping.
  s.wallet->counter = 60;
  s.wallet->showrewardedvideo();  // still the notice, then the reset
  EXPECT_TRUE(s.notice->activeSelf());
  // The press at 60 only clears the count and stops the timers; it plays nothing, so a second
  // press is needed for the video.
  EXPECT_EQ(s.wallet->counter, 0);
  EXPECT_FALSE(s.wallet->IsInvoking("Count"));
  EXPECT_FALSE(s.wallet->IsInvoking("off"));  // the notice's timed hiding stopped too
  s.wallet->showrewardedvideo();              // the press after that plays a video again
  EXPECT_EQ(s.ads->rewardCallFor, RewardCallFor::Coins);
  EXPECT_TRUE(s.sdk->screen().fullScreen.has_value());
}

}  // namespace ql::test
