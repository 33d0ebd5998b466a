#pragma once

// The inside of the ads stand-in, shared by the SDK object, its worker thread and every ad
// object. Shared ownership lets ad objects and queued events outlive each other and the SDK
// itself: whoever comes last frees it. One mutex guards everything; handlers always run with it
// released, so they may call back into any ad or the SDK.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/ads/AdsSdk.h"

namespace ql {

// One ad object's side of the SDK. Guarded by the owning AdsSdkState's mutex.
struct AdState {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool loading = false;
  bool loaded = false;
  bool visible = true;    // banners only: a banner shows as soon as it loads unless hidden
  bool detached = false;  // the ad object is gone; its events are dropped
  std::vector<LoadFinishedHandler> loadHandlers;
  std::vector<AdClosedHandler> closedHandlers;
  std::vector<EarnedRewardHandler> rewardHandlers;
};

class AdsSdkState {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AdsSdkState(AdsSdkConfig config);

  // The worker loop; returns once stop() was called.
  void run();
  // Without a worker: dispatches, on the caller's thread, the events that are due now.
  void pump();
  // Drops every queued event and ends run() after the handler in flight, if any.
  void stop();
  void setWorkerId(std::thread::id id);
  std::thread::id workerId() const;

  void initialize(AdsSdk::InitializationHandler onComplete);
  void setConfig(AdsSdkConfig config);
  AdsSdkConfig config() const;
  bool closeShownAd(bool watchedToEnd);
  AdScreen screen() const;
  bool waitForIdle(std::chrono::milliseconds timeout) const;
  bool idle() const;  // nothing queued and no handler running

  std::shared_ptr<AdState> createAd(AdKind kind, std::string unitId, AdSize size, AdPosition position);
  // Called by the ad object's destructor. Waits for a handler of this ad running on the worker,
  // unless called from the worker itself (a handler replacing its own ad).
  void detach(const std::shared_ptr<AdState>& ad);

  void load(const std::shared_ptr<AdState>& ad);
  // Full-screen ads: put a loaded ad on screen. Banners: make visible.
  void show(const std::shared_ptr<AdState>& ad);
  void hide(const std::shared_ptr<AdState>& ad);
  bool isLoaded(const AdState& ad) const;
  bool isVisible(const AdState& ad) const;

  void addLoadHandler(AdState& ad, LoadFinishedHandler handler);
  void addClosedHandler(AdState& ad, AdClosedHandler handler);
  void addRewardHandler(AdState& ad, EarnedRewardHandler handler);

 private:
  enum class EventType { Initialized, LoadFinished, EarnedReward, Closed, AutoClose };

  struct Event {
    EventType type = EventType::Initialized;
    std::shared_ptr<AdState> ad;
    AdsSdk::InitializationHandler onInitialized;
    InitializationStatus status;
    LoadResult load;
    Reward reward;
    std::uint64_t showToken = 0;
  };

  // Due time, then posting order: events due together keep their order.
  using EventKey = std::pair<Clock::time_point, std::uint64_t>;

  EventKey post(Clock::time_point due, Event event);
  void dispatch(Event& event, std::unique_lock<std::mutex>& lock);
  // Takes the first queued event off and dispatches it; the queue must not be empty.
  void dispatchFirst(std::unique_lock<std::mutex>& lock);
  template <typename Handler, typename... Args>
  void runHandlers(std::unique_lock<std::mutex>& lock, AdState& ad, std::vector<Handler> handlers,
                   const Args&... args);
  bool closeShownLocked(bool watchedToEnd);
  LoadResult decideFill(const AdState& ad) const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;             // the worker waits here for due events
  mutable std::condition_variable changed_;  // a dispatch ended: idle and detach waiters
  std::map<EventKey, Event> queue_;
  std::uint64_t nextSeq_ = 0;
  bool stopping_ = false;
  bool dispatching_ = false;
  const AdState* running_ = nullptr;  // the ad whose handlers are being called, if any
  std::thread::id workerId_;
  AdsSdkConfig config_;
  std::vector<std::shared_ptr<AdState>> banners_;  // live banners, in creation order
  std::shared_ptr<AdState> shown_;
  ShownAd shownInfo_;
  std::uint64_t showToken_ = 0;
  std::optional<EventKey> autoCloseKey_;
};

}  // namespace ql
