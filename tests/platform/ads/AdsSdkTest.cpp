/*
 * Drives the ads SDK as the game does, through ad objects that load, show and close, and checks
 * the events they raise. Calls come from the test's thread while handlers run on the SDK's worker
 * and write to an EventLog; the test waits until the log holds a given total of entries, so the
 * counts add up over a test. Where an unwanted extra event must be ruled out, it also waits for
 * the SDK to go idle before comparing the list. The log is declared before the ads whose handlers
 * write to it, so it outlives them. The last test uses the mode without a worker, where events
 * arrive only when the caller pumps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <type_traits>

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
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Built with nothing set: the outcomes below are decided by the unit id and the config, so one
// request serves every load.
const AdRequest kRequest = AdRequest::Builder{}.build();

TEST(AdsSdk, InitializeReportsEveryAdapterInConfiguredOrderOnTheWorker) {
  AdsSdkConfig config = fastConfig();
  // Not in name order, so that a sorted map would show.
  config.adapters = {{"Zeta", true, "zeta up", 5}, {"Alpha", false, "alpha down", 0}, {"Mid", true, "", 12}};
  // The log and the status are declared before the SDK, so they are destroyed after it and the
  // worker cannot write to them once they are gone.
  EventLog log;
  InitializationStatus received;
  AdsSdk sdk(config);
  // The status is stored before the entry is added: the entry is what lets the test thread go on
  // and read the status.
  sdk.initialize([&](const InitializationStatus& status) {
    received = status;
    log.add("init");
  });
  ASSERT_TRUE(log.waitFor(1));
  ASSERT_TRUE(sdk.waitForIdle(kTimeout));

  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].first, "Zeta");
  EXPECT_EQ(received[0].second.state, AdapterState::Ready);
  EXPECT_EQ(received[0].second.description, "zeta up");
  EXPECT_EQ(received[0].second.latencyMs, 5);
  EXPECT_EQ(received[1].first, "Alpha");
  EXPECT_EQ(received[1].second.state, AdapterState::NotReady);
  EXPECT_EQ(received[2].first, "Mid");
  EXPECT_EQ(received[2].second.latencyMs, 12);
  // Both checks are needed: the first ties the handler to the SDK's own worker, the second shows
  // that this worker is not the calling thread.
  EXPECT_EQ(log.threads().at(0), sdk.workerThreadId());
  EXPECT_NE(log.threads().at(0), std::this_thread::get_id());
}

// --- Fill rules ---------------------------------------------------------------------------

template <typename Ad>
LoadResult loadOnce(AdsSdk& sdk, const std::string& unit, bool& loadedAfter) {
  // Loads a new ad once and returns what its handler received. `loadedAfter` is written only when
  // the load finishes in time, so the caller has to give it a value beforehand. A timeout comes
  // back as an unfilled result with its own message, because the ASSERT macros work only in
  // functions that return void.
  EventLog log;
  // Empty until the handler runs; the dereference at the end is reached only after the log has
  // shown that it did.
  std::optional<LoadResult> result;
  Ad ad(sdk, unit);
  ad.onLoadFinished([&](const LoadResult& r) {
    result = r;
    log.add("load");
  });
  ad.load(kRequest);
  if (!log.waitFor(1) || !sdk.waitForIdle(kTimeout)) return {false, "timed out"};
  // Read here because the ad is destroyed on return, and with it the flag.
  loadedAfter = ad.isLoaded();
  return *result;
}

template <>
LoadResult loadOnce<BannerView>(AdsSdk& sdk, const std::string& unit, bool& loadedAfter) {
  // A specialisation, since a banner's constructor also needs a size and a position and the
  // general form cannot build one. The steps are otherwise the same, so a change to one body
  // belongs in the other.
  EventLog log;
  std::optional<LoadResult> result;
  BannerView ad(sdk, unit, AdSize::banner(), AdPosition::Top);
  ad.onLoadFinished([&](const LoadResult& r) {
    result = r;
    log.add("load");
  });
  ad.load(kRequest);
  if (!log.waitFor(1) || !sdk.waitForIdle(kTimeout)) return {false, "timed out"};
  loadedAfter = ad.isLoaded();
  return *result;
}

TEST(AdsSdk, LoadFillsOrFailsPerGlobalAndPerUnitSettings) {
  // The rules behind the rows: a unit's own entry wins over the global switch in both directions,
  // so a listed unit fills with `fill` false and a test unit with a false entry is withheld with
  // `fill` true. Without an entry, a test unit follows the global switch but must be loaded by an
  // ad of its own format, and any other id is unknown.
  const AdTestUnits test;
  struct Case {
    const char* name;
    bool fill;
    std::map<std::string, bool> unitFill;
    AdKind kind;
    std::string unit;
    bool filled;
    const char* message;
  };
  const Case cases[] = {
      {"test banner", true, {}, AdKind::Banner, test.banner, true, ""},
      {"test interstitial", true, {}, AdKind::Interstitial, test.interstitial, true, ""},
      {"test rewarded", true, {}, AdKind::Rewarded, test.rewarded, true, ""},
      {"unknown unit", true, {}, AdKind::Interstitial, "ql-house/nowhere", false, "Unknown"},
      {"empty unit", true, {}, AdKind::Rewarded, "", false, "Unknown"},
      {"listed unit", true, {{"ql-house/splash", true}}, AdKind::Interstitial, "ql-house/splash", true, ""},
      {"global no fill", false, {}, AdKind::Rewarded, test.rewarded, false, "No fill"},
      {"listed unit fills despite global no fill",
       false,
       {{"ql-house/reward", true}},
       AdKind::Rewarded,
       "ql-house/reward",
       true,
       ""},
      {"test unit withheld by its own entry",
       true,
       {{test.interstitial, false}},
       AdKind::Interstitial,
       test.interstitial,
       false,
       "No fill"},
      {"test unit of another format", true, {}, AdKind::Rewarded, test.interstitial, false, "another format"},
      {"banner test unit as interstitial",
       true,
       {},
       AdKind::Interstitial,
       test.banner,
       false,
       "another format"},
  };
  // One SDK serves every row, which also shows that a new config applies to the loads that follow
  // it.
  AdsSdk sdk(fastConfig());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from the fast config, so nothing set for one row carries over to the next.
    AdsSdkConfig config = fastConfig();
    config.fill = c.fill;
    config.unitFill = c.unitFill;
    sdk.setConfig(config);
    bool loaded = false;
    // The kind is known only at run time but the ad's class is a template argument, so each kind
    // needs its own call spelled out.
    const LoadResult result = c.kind == AdKind::Banner         ? loadOnce<BannerView>(sdk, c.unit, loaded)
                              : c.kind == AdKind::Interstitial ? loadOnce<InterstitialAd>(sdk, c.unit, loaded)
                                                               : loadOnce<RewardedAd>(sdk, c.unit, loaded);
    EXPECT_EQ(result.filled, c.filled);
    // The ad's own flag has to agree with the result its handler was given.
    EXPECT_EQ(loaded, c.filled);
    EXPECT_THAT(result.message, HasSubstr(c.message));
  }
}

TEST(AdsSdk, LoadTakesTheConfiguredDelay) {
  AdsSdkConfig config = fastConfig();
  config.loadDelayMs = 60;
  AdsSdk sdk(config);
  EventLog log;
  InterstitialAd ad(sdk, sdk.testUnits().interstitial);
  ad.onLoadFinished([&](const LoadResult&) { log.add("load"); });
  // Taken before the load is requested, so the measured time cannot come out shorter than the
  // delay.
  const auto start = std::chrono::steady_clock::now();
  ad.load(kRequest);
  // `load` returns at once and the ad is not ready until the delay has passed.
  EXPECT_FALSE(ad.isLoaded());
  ASSERT_TRUE(log.waitFor(1));
  // Only a lower bound: a busy machine may deliver the event late, but never validly before 60 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
  EXPECT_TRUE(ad.isLoaded());
}

// --- Full-screen formats, both alike --------------------------------------------------------

template <typename Ad>
std::string testUnitOf(const AdTestUnits& units) {
  // Both branches are strings, so a plain conditional on the type is enough.
  return std::is_same_v<Ad, RewardedAd> ? units.rewarded : units.interstitial;
}

// Fixture for the tests that run once per full-screen format. GoogleTest builds a new one for each
// test and type, so each starts with an empty log and its own SDK. The tests reach its members
// through `this->` because the base class depends on the type parameter.
template <typename Ad>
class FullScreenAd : public ::testing::Test {
 protected:
  static constexpr AdKind kKind = std::is_same_v<Ad, RewardedAd> ? AdKind::Rewarded : AdKind::Interstitial;

  // Records every event of `ad` under `name`.
  void watch(Ad& ad, const std::string& name) {
    // The name is captured by value, since the handler runs long after the argument has gone.
    ad.onLoadFinished(
        [this, name](const LoadResult& r) { log.add(name + (r.filled ? " loaded" : " failed")); });
    ad.onAdClosed([this, name] { log.add(name + " closed"); });
  }

  // Returns an ad whose load has finished. Each call leaves one "<name> loaded" entry in the log,
  // which the tests have to include in their own counts.
  std::unique_ptr<Ad> loadedAd(const std::string& name) {
    auto ad = std::make_unique<Ad>(sdk, testUnitOf<Ad>(sdk.testUnits()));
    watch(*ad, name);
    // Counted before the load starts, so the wait is for one entry more than were there: with one
    // ad loaded already, the second call waits for two.
    const auto before = log.entries().size();
    ad->load(kRequest);
    EXPECT_TRUE(log.waitFor(before + 1));
    return ad;
  }

  EventLog log;  // outlives the SDK and the ads whose handlers write to it
  AdsSdk sdk{fastConfig()};
};

using FullScreenTypes = ::testing::Types<InterstitialAd, RewardedAd>;
// Every TYPED_TEST below runs for both types, so what it expects must hold for interstitial and
// rewarded ads alike; rewards are tested on their own further down.
TYPED_TEST_SUITE(FullScreenAd, FullScreenTypes);

TYPED_TEST(FullScreenAd, LoadedFlagIsUsedUpByShowAndRestoredByTheNextLoad) {
  auto ad = this->loadedAd("a");
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_FALSE(this->sdk.screen().fullScreen.has_value());

  // The two times bracket the call, so the `since` stamp can be checked without knowing the exact
  // moment.
  const auto before = std::chrono::steady_clock::now();
  ad->show();
  const auto after = std::chrono::steady_clock::now();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_TRUE(ad->isShowing());
  // A copy of the screen's state, so it can be examined without being affected by the close that
  // follows.
  const auto shown = this->sdk.screen().fullScreen;
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->kind, this->kKind);
  EXPECT_EQ(shown->unitId, ad->unitId());
  EXPECT_GE(shown->since, before);
  EXPECT_LE(shown->since, after);

  // A second show of the same, used-up ad changes nothing.
  ad->show();
  EXPECT_TRUE(this->sdk.closeShownAd(false));
  ASSERT_TRUE(this->log.waitFor(2));
  EXPECT_FALSE(ad->isShowing());
  EXPECT_FALSE(this->sdk.screen().fullScreen.has_value());
  // A close reports whether there was an ad to close; the first one took it down, so this one
  // finds none.
  EXPECT_FALSE(this->sdk.closeShownAd(false));

  ad->load(kRequest);
  ASSERT_TRUE(this->log.waitFor(3));
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_THAT(this->log.entries(), ElementsAre("a loaded", "a closed", "a loaded"));
}

TYPED_TEST(FullScreenAd, LoadWhileOneIsInFlightIsIgnored) {
  AdsSdkConfig config = fastConfig();
  // Long enough for the first load to be still under way when the second call comes right after
  // it.
  config.loadDelayMs = 30;
  this->sdk.setConfig(config);
  TypeParam ad(this->sdk, testUnitOf<TypeParam>(this->sdk.testUnits()));
  this->watch(ad, "a");
  ad.load(kRequest);
  ad.load(kRequest);
  // Waits for idle and not for one entry: waiting for one would return at the first event, before
  // a wrong second one could arrive.
  ASSERT_TRUE(this->sdk.waitForIdle(kTimeout));
  EXPECT_THAT(this->log.entries(), ElementsAre("a loaded"));
}

TYPED_TEST(FullScreenAd, ShowWithoutALoadDoesNothing) {
  // Two ways of having nothing to show: an ad that was never asked to load and one whose load
  // failed.
  TypeParam never(this->sdk, testUnitOf<TypeParam>(this->sdk.testUnits()));
  TypeParam failed(this->sdk, "ql-house/nowhere");
  this->watch(never, "never");
  this->watch(failed, "failed");
  failed.load(kRequest);
  ASSERT_TRUE(this->log.waitFor(1));

  never.show();
  failed.show();
  EXPECT_FALSE(this->sdk.screen().fullScreen.has_value());
  EXPECT_FALSE(this->sdk.closeShownAd(true));
  ASSERT_TRUE(this->sdk.waitForIdle(kTimeout));
  // The one entry is the ad's name followed by its load failure; neither the shows nor the close
  // may add a closed or reward event.
  EXPECT_THAT(this->log.entries(), ElementsAre("failed failed"));
}

TYPED_TEST(FullScreenAd, OnlyOneFullScreenAdIsUpAtATime) {
  auto first = this->loadedAd("first");
  auto second = this->loadedAd("second");
  first->show();
  second->show();  // ignored: the first is still up
  EXPECT_TRUE(first->isShowing());
  EXPECT_FALSE(second->isShowing());
  // A refused show must not use up the load, or the second ad could not be shown after the first
  // is closed.
  EXPECT_TRUE(second->isLoaded());

  ASSERT_TRUE(this->sdk.closeShownAd(false));
  // There is no wait for the closed event here: the screen is free as soon as the close returns,
  // before its handlers need have run.
  second->show();
  EXPECT_TRUE(second->isShowing());
}

TYPED_TEST(FullScreenAd, DestroyedAdsDropTheirQueuedEvents) {
  // Hold the worker in a handler so that events for the victims queue up behind it.
  Gate gate;
  // Declared after the gate its handler refers to, so it is destroyed first. It is an interstitial
  // in both runs, as only its hold on the worker matters.
  InterstitialAd blocker(this->sdk, this->sdk.testUnits().interstitial);
  blocker.onLoadFinished([&](const LoadResult&) { gate.wait(); });

  // This load has to finish before the worker is held: afterwards no load event could be delivered
  // and the helper would wait in vain.
  auto shownVictim = this->loadedAd("shown");
  auto loadingVictim = std::make_unique<TypeParam>(this->sdk, testUnitOf<TypeParam>(this->sdk.testUnits()));
  this->watch(*loadingVictim, "loading");

  blocker.load(kRequest);
  // Without this wait the worker might not be held yet and could deliver the victims' events
  // before they are destroyed.
  ASSERT_TRUE(gate.waitUntilEntered());
  shownVictim->show();
  ASSERT_TRUE(this->sdk.closeShownAd(true));  // closed (and reward) events now queued
  loadingVictim->load(kRequest);              // load-finished event now queued

  // Replace both, as the game does when it requests a fresh ad.
  shownVictim = std::make_unique<TypeParam>(this->sdk, testUnitOf<TypeParam>(this->sdk.testUnits()));
  this->watch(*shownVictim, "replacement");
  shownVictim->load(kRequest);
  loadingVictim.reset();
  // Opened only once both victims are gone; the worker then meets their events with the ads
  // already destroyed.
  gate.open();

  ASSERT_TRUE(this->log.waitFor(2));
  // The two expected entries may be there while a stale event is still queued, so the queue is
  // drained before the list is compared.
  ASSERT_TRUE(this->sdk.waitForIdle(kTimeout));
  EXPECT_THAT(this->log.entries(), ElementsAre("shown loaded", "replacement loaded"));
  EXPECT_TRUE(shownVictim->isLoaded());
}

TYPED_TEST(FullScreenAd, ClosedHandlerMayReplaceItsOwnAd) {
  // The game's pattern: on close, request a fresh ad into the same field.
  std::unique_ptr<TypeParam> field = this->loadedAd("old");
  // Runs after the "old closed" handler that `loadedAd` registered first. The assignment destroys
  // the old ad while this very handler is running, and the lines after it still use its captures,
  // so the SDK has to keep the handler alive until it returns.
  field->onAdClosed([&] {
    field = std::make_unique<TypeParam>(this->sdk, testUnitOf<TypeParam>(this->sdk.testUnits()));
    this->watch(*field, "new");
    // Called from inside a handler on the worker, so a load must not need the worker to be free or
    // it would never return.
    field->load(kRequest);
  });
  field->onAdClosed([&] { this->log.add("second handler of the old ad"); });
  field->show();
  ASSERT_TRUE(this->sdk.closeShownAd(false));
  ASSERT_TRUE(this->log.waitFor(3));
  ASSERT_TRUE(this->sdk.waitForIdle(kTimeout));
  // The old ad's remaining handler belongs to a destroyed ad, so it must not run.
  EXPECT_THAT(this->log.entries(), ElementsAre("old loaded", "old closed", "new loaded"));
  // The field is replaced on the worker, so it is read here only after the SDK has gone idle.
  EXPECT_TRUE(field->isLoaded());
}

// --- Rewarded ----------------------------------------------------------------------------

TEST(AdsSdk, CloseRaisesEarnedRewardThenClosedOnlyForRewardedAdsWatchedToTheEnd) {
  struct Case {
    const char* name;
    AdKind kind;
    bool watchedToEnd;
    std::vector<std::string> events;
  };
  // A reward takes both a rewarded ad and a view to the end, and comes before the closed event.
  // The amount 7.5 is a fraction to show that it is not rounded on the way to the handler.
  const Case cases[] = {
      {"rewarded watched", AdKind::Rewarded, true, {"reward 7.5 gems", "closed"}},
      {"rewarded skipped", AdKind::Rewarded, false, {"closed"}},
      {"interstitial watched", AdKind::Interstitial, true, {"closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSdkConfig config = fastConfig();
    config.rewardAmount = 7.5;
    config.rewardType = "gems";
    EventLog log;
    // Load events go to a log of their own, so the other holds nothing but what the close raised
    // and the order in which the two loads finish does not matter.
    EventLog loads;
    AdsSdk sdk(config);
    RewardedAd rewarded(sdk, sdk.testUnits().rewarded);
    InterstitialAd interstitial(sdk, sdk.testUnits().interstitial);
    rewarded.onUserEarnedReward([&](const Reward& r) {
      std::ostringstream line;
      line << "reward " << r.amount << " " << r.type;
      log.add(line.str());
    });
    rewarded.onAdClosed([&] { log.add("closed"); });
    interstitial.onAdClosed([&] { log.add("closed"); });
    rewarded.onLoadFinished([&](const LoadResult&) { loads.add("loaded"); });
    interstitial.onLoadFinished([&](const LoadResult&) { loads.add("loaded"); });
    rewarded.load(kRequest);
    // Both ads are loaded in every row but only one is shown; the other must stay silent when the
    // close comes.
    interstitial.load(kRequest);
    ASSERT_TRUE(loads.waitFor(2));
    if (c.kind == AdKind::Rewarded) {
      rewarded.show();
    } else {
      interstitial.show();
    }
    ASSERT_TRUE(sdk.closeShownAd(c.watchedToEnd));
    ASSERT_TRUE(log.waitFor(c.events.size()));
    ASSERT_TRUE(sdk.waitForIdle(kTimeout));
    EXPECT_EQ(log.entries(), c.events);
    // Reward and closed events are held to the same rule as initialization: they run on the
    // worker, not on the thread that called close.
    for (const auto& id : log.threads()) EXPECT_EQ(id, sdk.workerThreadId());
  }
}

// --- Auto-close --------------------------------------------------------------------------

TEST(AdsSdk, AutoCloseEndsAShownAdAsWatchedToTheEnd) {
  AdsSdkConfig config = fastConfig();
  // Nothing in this test closes the ad by hand, so the closed event can come only from this 20 ms
  // timer. The reward before it shows that such a close counts as watched to the end.
  config.autoCloseMs = 20;
  EventLog log;
  AdsSdk sdk(config);
  RewardedAd ad(sdk, sdk.testUnits().rewarded);
  ad.onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  ad.onUserEarnedReward([&](const Reward&) { log.add("reward"); });
  ad.onAdClosed([&] { log.add("closed"); });
  ad.load(kRequest);
  ASSERT_TRUE(log.waitFor(1));
  ad.show();
  ASSERT_TRUE(log.waitFor(3));
  EXPECT_THAT(log.entries(), ElementsAre("loaded", "reward", "closed"));
  // Read straight after the closed event, so the ad must be off the screen by the time its handler
  // runs.
  EXPECT_FALSE(sdk.screen().fullScreen.has_value());
}

TEST(AdsSdk, AutoCloseOfAnEarlierShowingDoesNotCutALaterOneShort) {
  AdsSdkConfig config = fastConfig();
  // Each showing needs a timer of its own. The first starts one for 150 ms and is closed by hand;
  // the second starts 60 ms or more later. If the first timer still acted, it would end the second
  // showing after about 90 ms, and the last check, which asks for at least 150, would fail.
  config.autoCloseMs = 150;
  EventLog log;
  AdsSdk sdk(config);
  InterstitialAd ad(sdk, sdk.testUnits().interstitial);
  // Written by each close, so after the fourth log entry it holds the time of the second one. It
  // is set before the entry is added, which is what lets the test read it.
  std::chrono::steady_clock::time_point closedAt;
  ad.onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  ad.onAdClosed([&] {
    closedAt = std::chrono::steady_clock::now();
    log.add("closed");
  });
  ad.load(kRequest);
  ASSERT_TRUE(log.waitFor(1));
  ad.show();
  ASSERT_TRUE(sdk.closeShownAd(false));  // closed by hand long before its timer
  ASSERT_TRUE(log.waitFor(2));
  ad.load(kRequest);
  ASSERT_TRUE(log.waitFor(3));
  std::this_thread::sleep_for(60ms);  // so the first timer would fall well inside the second showing
  ad.show();
  // Read for its start time, which has to be saved while the ad is still up.
  const auto secondShow = sdk.screen().fullScreen;
  ASSERT_TRUE(secondShow.has_value());
  ASSERT_TRUE(log.waitFor(4));
  ASSERT_TRUE(sdk.waitForIdle(kTimeout));
  EXPECT_GE(closedAt - secondShow->since, 150ms);
}

// --- Banner ------------------------------------------------------------------------------

TEST(AdsSdk, BannerIsOnScreenOnceLoadedUnlessHidden) {
  EventLog log;
  AdsSdk sdk(fastConfig());
  auto banner = std::make_unique<BannerView>(sdk, sdk.testUnits().banner, AdSize::banner(), AdPosition::Top);
  banner->onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  // Created but not loaded, a banner takes no place on the screen, though nobody has hidden it.
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(sdk.screen().banners.empty());

  banner->load(kRequest);
  ASSERT_TRUE(log.waitFor(1));
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_TRUE(banner->isVisible());
  // One snapshot for the checks that follow, so they all describe the same moment.
  const AdScreen screen = sdk.screen();
  ASSERT_EQ(screen.banners.size(), 1u);
  EXPECT_EQ(screen.banners[0].unitId, sdk.testUnits().banner);
  EXPECT_EQ(screen.banners[0].size, (AdSize{320, 50}));
  EXPECT_EQ(screen.banners[0].position, AdPosition::Top);
  EXPECT_FALSE(screen.fullScreen.has_value());  // a banner is not a full-screen ad
  EXPECT_FALSE(sdk.closeShownAd(true));

  // Hiding keeps the load, so the show below brings the banner back at once without another one; a
  // full-screen ad, by contrast, is used up by being shown.
  banner->hide();
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_TRUE(sdk.screen().banners.empty());
  banner->show();
  EXPECT_EQ(sdk.screen().banners.size(), 1u);

  // Destroying the banner is enough to take it off the screen; no hide is needed first.
  banner.reset();
  EXPECT_TRUE(sdk.screen().banners.empty());
}

TEST(AdsSdk, BannerHiddenWhileLoadingStaysHidden) {
  // The game requests its banner with load-then-hide.
  EventLog log;
  AdsSdkConfig config = fastConfig();
  // Keeps the load under way while `hide` is called, so the end of the load is what could wrongly
  // bring the banner up.
  config.loadDelayMs = 20;
  AdsSdk sdk(config);
  BannerView banner(sdk, sdk.testUnits().banner, AdSize::banner(), AdPosition::Top);
  banner.onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  banner.load(kRequest);
  banner.hide();
  ASSERT_TRUE(log.waitFor(1));
  EXPECT_TRUE(banner.isLoaded());
  EXPECT_FALSE(banner.isVisible());
  EXPECT_TRUE(sdk.screen().banners.empty());
}

// --- Lifetime ----------------------------------------------------------------------------

TEST(AdsSdk, AdsThatOutliveTheSdkDoNothing) {
  EventLog log;
  // Held by pointer so that it can be destroyed while the ads, declared after it, are still alive.
  auto sdk = std::make_unique<AdsSdk>(fastConfig());
  RewardedAd loaded(*sdk, sdk->testUnits().rewarded);
  RewardedAd fresh(*sdk, sdk->testUnits().rewarded);
  BannerView banner(*sdk, sdk->testUnits().banner, AdSize::banner(), AdPosition::Top);
  loaded.onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  loaded.load(kRequest);
  ASSERT_TRUE(log.waitFor(1));
  // From here on the ads refer to an SDK that is gone. One of them holds a finished load and the
  // others have none, so both a show and a load are tried without it.
  sdk.reset();

  fresh.onLoadFinished([&](const LoadResult&) { log.add("late load"); });
  fresh.load(kRequest);
  loaded.show();
  banner.load(kRequest);
  banner.show();
  EXPECT_FALSE(loaded.isShowing());
  EXPECT_FALSE(fresh.isLoaded());
  EXPECT_FALSE(banner.isVisible());
  // There is no SDK left to wait on, so the log is compared directly: a late load would have to
  // add nothing.
  EXPECT_THAT(log.entries(), ElementsAre("loaded"));
}

// --- Without a worker (the browser) ------------------------------------------------------

TEST(AdsSdk, PumpedEventsArriveOnlyFromPumpOnTheCallersThreadInOrder) {
  AdsSdkConfig config = fastConfig();
  config.autoCloseMs = 30;
  // In this mode the SDK has no worker: events wait until the caller asks for them.
  AdsSdk sdk(config, AdsEvents::Pumped);
  EventLog log;
  sdk.initialize([&](const InitializationStatus&) { log.add("init"); });
  RewardedAd ad(sdk, sdk.testUnits().rewarded);
  ad.onLoadFinished([&](const LoadResult&) { log.add("loaded"); });
  ad.onUserEarnedReward([&](const Reward&) { log.add("reward"); });
  ad.onAdClosed([&] { log.add("closed"); });
  ad.load(kRequest);
  // Gives the load time to fall due, so the empty log below shows that a due event still waits for
  // the pump.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(log.entries().empty()) << "nothing runs until the frame loop pumps";
  sdk.pump();
  // A single pump delivers everything that is due, in the order it was requested.
  EXPECT_THAT(log.entries(), ElementsAre("init", "loaded"));
  ad.show();
  // Pumped straight after the show, with the 30 ms of the auto-close still running, so the ad has
  // to stay up.
  sdk.pump();  // the auto-close is not due yet
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(sdk.screen().fullScreen.has_value());
  std::this_thread::sleep_for(40ms);
  // No pump comes between the sleep, which outlasts the 30 ms timer, and the check below, so in
  // this mode waiting for idle has to deliver the due events itself.
  EXPECT_TRUE(sdk.waitForIdle(kTimeout));
  EXPECT_THAT(log.entries(), ElementsAre("init", "loaded", "reward", "closed"));
  for (const auto& id : log.threads()) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace ql
