#pragma once

// Our stand-in for a mobile ads SDK. It behaves like the real thing where the game can tell:
// every callback and event is raised on the SDK's own worker thread, loads take time and may
// not fill, and a full-screen ad stays on screen until something closes it. Where there are no
// threads (the browser), the same events are raised by pump(), which the frame loop calls.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/AdsSdkConfig.h"

namespace ql {

class AdsSdkState;

enum class AdKind { Banner, Interstitial, Rewarded };

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMs = 0;
};

// Adapter name to status, in the configured order.
using InitializationStatus = std::vector<std::pair<std::string, AdapterStatus>>;

// Size in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;

  // The standard phone banner.
  static constexpr AdSize banner() { return {320, 50}; }
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct LoadResult {
  bool filled = false;
  std::string message;  // why it did not fill; empty when it did
};

struct Reward {
  double amount = 0.0;
  std::string type;
};

using LoadFinishedHandler = std::function<void(const LoadResult&)>;
using AdClosedHandler = std::function<void()>;
using EarnedRewardHandler = std::function<void(const Reward&)>;

// The full-screen ad being shown (one at a time).
struct ShownAd {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  std::chrono::steady_clock::time_point since;
};

struct BannerOnScreen {
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
};

// What the renderer should draw for us: the loaded, visible banners in creation order and the
// full-screen ad, if one is up.
struct AdScreen {
  std::vector<BannerOnScreen> banners;
  std::optional<ShownAd> fullScreen;
};

// Who raises the events: a worker thread of the SDK's own, or the caller of pump().
enum class AdsEvents { Worker, Pumped };

#ifdef __EMSCRIPTEN__
inline constexpr AdsEvents kPlatformAdsEvents = AdsEvents::Pumped;
#else
inline constexpr AdsEvents kPlatformAdsEvents = AdsEvents::Worker;
#endif

class AdsSdk {
 public:
  using InitializationHandler = std::function<void(const InitializationStatus&)>;

  // Starts the worker thread, unless the events are pumped. One per application.
  explicit AdsSdk(AdsSdkConfig config = {}, AdsEvents events = kPlatformAdsEvents);
  // Stops the worker: events still queued are dropped, and no callback runs after this returns.
  // Ad objects may outlive the SDK; they then do nothing.
  ~AdsSdk();

  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  // Raises onComplete on the worker with every configured adapter's status.
  void initialize(InitializationHandler onComplete);

  // New settings apply to loads, shows and closes started afterwards.
  void setConfig(AdsSdkConfig config);
  AdsSdkConfig config() const;
  AdTestUnits testUnits() const;

  // Closes the full-screen ad on screen, if any. A rewarded ad watched to the end raises its
  // earned-reward event first; then the closed event follows. Returns false when nothing was up.
  bool closeShownAd(bool watchedToEnd);

  AdScreen screen() const;

  std::thread::id workerThreadId() const;

  AdsEvents events() const { return events_; }
  // Pumped SDKs only (a no-op otherwise): raises, on this thread, the events that are due.
  void pump();

  // Blocks until no event is queued and no handler is running, or the timeout passes; returns
  // whether it became idle. Returns false at once when called from a handler (it would wait on
  // itself). A pumped SDK cannot wait: it pumps once and says whether nothing is left queued.
  bool waitForIdle(std::chrono::milliseconds timeout) const;

 private:
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardedAd;

  std::shared_ptr<AdsSdkState> state_;
  AdsEvents events_;
  std::thread worker_;
};

}  // namespace ql
