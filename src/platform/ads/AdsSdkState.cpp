/*
 * Keeps the state of the ads and raises their events from a queue sorted by due time. Loads,
 * closes and initialization only post events; run() on the worker, or pump() on the caller's
 * thread, takes them off and dispatches them. One mutex guards all of it and is released around
 * every handler, so handlers may call back in. wake_ tells the worker that the queue changed, and
 * changed_ tells waiting threads that a dispatch moved on or the SDK stopped.
 */
#include "platform/ads/AdsSdkState.h"

#include <algorithm>

namespace ql {

AdsSdkState::AdsSdkState(AdsSdkConfig config) : config_(std::move(config)) {}

// Starts over from the top after every wait, since a post, a close or stop() may have changed
// which event is first. A handler already running is finished before stopping_ is seen.
void AdsSdkState::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // A copy: the event may be taken off the queue while we wait.
    const Clock::time_point due = queue_.begin()->first.first;
    if (due > Clock::now()) {
      wake_.wait_until(lock, due);
      continue;
    }
    dispatchFirst(lock);
  }
}

void AdsSdkState::pump() {
  std::unique_lock lock(mutex_);
  // Events that handlers post for "now" follow at once, as on the worker, but a handler that
  // keeps posting cannot hold the frame: the rest waits for the next pump.
  constexpr int kMaxPerPump = 64;
  for (int n = 0; n < kMaxPerPump && !stopping_ && !queue_.empty(); ++n) {
    // The queue is sorted by due time, so the first event that is not due ends the round: with
    // events due at 100 and 250 ms, a pump at 120 ms raises one.
    if (queue_.begin()->first.first > Clock::now()) break;
    dispatchFirst(lock);
  }
}

// Needs the lock held and a queue that is not empty. The lock is held again on return but was free
// in between, so callers must look at the queue afresh.
void AdsSdkState::dispatchFirst(std::unique_lock<std::mutex>& lock) {
  const auto first = queue_.begin();
  Event event = std::move(first->second);
  queue_.erase(first);
  // Stays set until the event and its captures are gone; otherwise waitForIdle() would see an
  // empty queue and report idle while a handler still runs.
  dispatching_ = true;
  dispatch(event, lock);
  // The event may hold the last copy of a handler whose captures call back into us.
  lock.unlock();
  { Event done = std::move(event); }
  lock.lock();
  dispatching_ = false;
  changed_.notify_all();
}

// Once stopping_ is set, run() leaves its loop, and load(), show(), initialize() and closes do
// nothing. That is what lets ad objects outlive the SDK. Both conditions are notified because the
// worker may sleep on one and callers on the other.
void AdsSdkState::stop() {
  std::map<EventKey, Event> dropped;
  std::shared_ptr<AdState> shown;
  std::vector<std::shared_ptr<AdState>> banners;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    shown = std::move(shown_);
    shown_.reset();
    banners.swap(banners_);
    autoCloseKey_.reset();
    wake_.notify_all();
    changed_.notify_all();
  }
  // Destroyed here, outside the lock, for the same reason as in run().
}

// detach() and waitForIdle() compare the calling thread with this id to recognise a call made from
// a handler.
void AdsSdkState::setWorkerId(std::thread::id id) {
  std::lock_guard lock(mutex_);
  workerId_ = id;
}

std::thread::id AdsSdkState::workerId() const {
  std::lock_guard lock(mutex_);
  return workerId_;
}

// The adapter statuses are copied now, so a later setConfig() does not alter them. The handler is
// queued even though it is due at once, so it never runs inside this call.
void AdsSdkState::initialize(AdsSdk::InitializationHandler onComplete) {
  std::lock_guard lock(mutex_);
  if (stopping_ || !onComplete) return;
  Event event;
  event.type = EventType::Initialized;
  event.onInitialized = std::move(onComplete);
  for (const auto& adapter : config_.adapters) {
    AdapterStatus status;
    status.state = adapter.ready ? AdapterState::Ready : AdapterState::NotReady;
    status.description = adapter.description;
    status.latencyMs = adapter.latencyMs;
    event.status.emplace_back(adapter.name, std::move(status));
  }
  post(Clock::now(), std::move(event));
}

// A load under way keeps the result and due time it was posted with. The reward is read at closing
// time, so a change made while an ad is up still counts for it.
void AdsSdkState::setConfig(AdsSdkConfig config) {
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

AdsSdkConfig AdsSdkState::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

bool AdsSdkState::closeShownAd(bool watchedToEnd) {
  std::lock_guard lock(mutex_);
  return closeShownLocked(watchedToEnd);
}

AdScreen AdsSdkState::screen() const {
  std::lock_guard lock(mutex_);
  AdScreen screen;
  for (const auto& banner : banners_) {
    if (banner->loaded && banner->visible) {
      screen.banners.push_back({banner->unitId, banner->size, banner->position});
    }
  }
  // shownInfo_ keeps its old contents after a close; only shown_ tells whether an ad is up.
  if (shown_) screen.fullScreen = shownInfo_;
  return screen;
}

bool AdsSdkState::waitForIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  if (std::this_thread::get_id() == workerId_) return false;
  // Events due later count as work: with a load delay of 100 ms, a 50 ms wait begun right after
  // load() returns false. A stopped SDK counts as idle.
  return changed_.wait_for(lock, timeout, [&] { return stopping_ || (queue_.empty() && !dispatching_); });
}

bool AdsSdkState::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !dispatching_;
}

std::shared_ptr<AdState> AdsSdkState::createAd(AdKind kind, std::string unitId, AdSize size,
                                               AdPosition position) {
  auto ad = std::make_shared<AdState>();
  ad->kind = kind;
  ad->unitId = std::move(unitId);
  ad->size = size;
  ad->position = position;
  std::lock_guard lock(mutex_);
  // Banners are listed from creation so that screen() can find them in that order. After stop()
  // the list has to stay empty.
  if (kind == AdKind::Banner && !stopping_) banners_.push_back(ad);
  return ad;
}

// Cuts an ad off from its events: queued ones are dropped by dispatch() when it sees `detached`.
// The handlers are swapped into locals so that their captures are destroyed after the unlock.
void AdsSdkState::detach(const std::shared_ptr<AdState>& ad) {
  std::vector<LoadFinishedHandler> loadHandlers;
  std::vector<AdClosedHandler> closedHandlers;
  std::vector<EarnedRewardHandler> rewardHandlers;
  std::unique_lock lock(mutex_);
  ad->detached = true;
  loadHandlers.swap(ad->loadHandlers);
  closedHandlers.swap(ad->closedHandlers);
  rewardHandlers.swap(ad->rewardHandlers);
  std::erase(banners_, ad);
  // A full-screen ad stays up until closed even when the game drops its object, as on a real
  // device; only its events are lost.
  if (std::this_thread::get_id() != workerId_) {
    changed_.wait(lock, [&] { return running_ != ad.get(); });
  }
  lock.unlock();
}

void AdsSdkState::load(const std::shared_ptr<AdState>& ad) {
  std::lock_guard lock(mutex_);
  // A second load while one is under way is ignored, so the two share one load-finished event.
  if (stopping_ || ad->loading) return;
  ad->loading = true;
  Event event;
  event.type = EventType::LoadFinished;
  event.ad = ad;
  // Decided now, delivered after the delay; `loaded` keeps its old value until then.
  event.load = decideFill(*ad);
  post(Clock::now() + std::chrono::milliseconds(config_.loadDelayMs), std::move(event));
}

void AdsSdkState::show(const std::shared_ptr<AdState>& ad) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  if (ad->kind == AdKind::Banner) {
    // A banner may be shown before it is loaded; screen() lists it once both flags are set.
    ad->visible = true;
    return;
  }
  // One full-screen ad at a time; a second show waits for nothing and keeps its ad loaded.
  if (!ad->loaded || shown_) return;
  // One load pays for one show; the ad must be loaded again before the next.
  ad->loaded = false;
  shown_ = ad;
  shownInfo_ = {ad->kind, ad->unitId, Clock::now()};
  // Marks this show, so that an AutoClose event can only close the show it was posted for.
  ++showToken_;
  if (config_.autoCloseMs > 0) {
    Event event;
    event.type = EventType::AutoClose;
    event.showToken = showToken_;
    autoCloseKey_ = post(shownInfo_.since + std::chrono::milliseconds(config_.autoCloseMs), std::move(event));
  }
}

void AdsSdkState::hide(const std::shared_ptr<AdState>& ad) {
  std::lock_guard lock(mutex_);
  if (ad->kind == AdKind::Banner) ad->visible = false;
}

bool AdsSdkState::isLoaded(const AdState& ad) const {
  std::lock_guard lock(mutex_);
  return ad.loaded;
}

bool AdsSdkState::isVisible(const AdState& ad) const {
  std::lock_guard lock(mutex_);
  // A full-screen ad is judged by shown_ alone, as show() has already cleared its loaded flag.
  return ad.kind == AdKind::Banner ? ad.visible && ad.loaded : shown_.get() == &ad;
}

void AdsSdkState::addLoadHandler(AdState& ad, LoadFinishedHandler handler) {
  std::lock_guard lock(mutex_);
  // An empty std::function is dropped because calling it would throw. A handler added during a
  // dispatch is first called at the next event, since runHandlers() works on copies.
  if (handler) ad.loadHandlers.push_back(std::move(handler));
}

void AdsSdkState::addClosedHandler(AdState& ad, AdClosedHandler handler) {
  std::lock_guard lock(mutex_);
  if (handler) ad.closedHandlers.push_back(std::move(handler));
}

void AdsSdkState::addRewardHandler(AdState& ad, EarnedRewardHandler handler) {
  std::lock_guard lock(mutex_);
  if (handler) ad.rewardHandlers.push_back(std::move(handler));
}

// The caller holds the mutex. The sequence number makes each key unique and keeps events with the
// same due time in posting order: keys (t, 7) and (t, 8) come out as 7, then 8.
AdsSdkState::EventKey AdsSdkState::post(Clock::time_point due, Event event) {
  const EventKey key{due, nextSeq_++};
  queue_.emplace(key, std::move(event));
  wake_.notify_one();
  return key;
}

// Entered and left with the lock held. The first two event types are dealt with before event.ad is
// followed, because they are posted without an ad.
void AdsSdkState::dispatch(Event& event, std::unique_lock<std::mutex>& lock) {
  if (event.type == EventType::Initialized) {
    lock.unlock();
    event.onInitialized(event.status);
    lock.lock();
    return;
  }
  if (event.type == EventType::AutoClose) {
    if (shown_ && showToken_ == event.showToken) {
      autoCloseKey_.reset();  // this very event; it is already off the queue
      closeShownLocked(true);
    }
    return;
  }
  AdState& ad = *event.ad;
  if (ad.detached) return;
  switch (event.type) {
    case EventType::LoadFinished:
      // Cleared before the handlers run, so that a handler may call load() again, for instance to
      // retry.
      ad.loading = false;
      ad.loaded = event.load.filled;
      runHandlers(lock, ad, ad.loadHandlers, event.load);
      break;
    case EventType::EarnedReward:
      runHandlers(lock, ad, ad.rewardHandlers, event.reward);
      break;
    case EventType::Closed:
      runHandlers(lock, ad, ad.closedHandlers);
      break;
    case EventType::Initialized:
    case EventType::AutoClose:
      break;
  }
}

// Entered and left with the lock held, but free during each call. `detached` and `stopping_` are
// tested again before each handler, since the one before may have dropped the ad or stopped the
// SDK. running_ names the ad so that detach() on another thread can wait.
template <typename Handler, typename... Args>
void AdsSdkState::runHandlers(std::unique_lock<std::mutex>& lock, AdState& ad, std::vector<Handler> handlers,
                              const Args&... args) {
  // Called on copies: a handler may replace or destroy its own ad object, or add handlers.
  running_ = &ad;
  for (auto& handler : handlers) {
    if (ad.detached || stopping_) break;
    lock.unlock();
    handler(args...);
    lock.lock();
  }
  running_ = nullptr;
  changed_.notify_all();
  // Destroying the copies may run destructors that call back in, which would lock the mutex twice.
  lock.unlock();
  handlers.clear();
  lock.lock();
}

// The caller holds the mutex. Handlers are not called from here; their events are posted,
// whichever thread closes the ad.
bool AdsSdkState::closeShownLocked(bool watchedToEnd) {
  if (!shown_ || stopping_) return false;
  std::shared_ptr<AdState> ad = std::move(shown_);
  shown_.reset();
  // A pending auto-close left in the queue would keep waitForIdle() busy until it fell due.
  if (autoCloseKey_) {
    queue_.erase(*autoCloseKey_);
    autoCloseKey_.reset();
  }
  // The ad did leave the screen, hence true, but nobody is left to hear its events.
  if (ad->detached) return true;
  const auto now = Clock::now();
  if (ad->kind == AdKind::Rewarded && watchedToEnd) {
    Event earned;
    earned.type = EventType::EarnedReward;
    earned.ad = ad;
    earned.reward = {config_.rewardAmount, config_.rewardType};
    // Posted before the closed event with the same due time, so the sequence number puts the
    // reward first.
    post(now, std::move(earned));
  }
  Event closed;
  closed.type = EventType::Closed;
  closed.ad = ad;
  post(now, std::move(closed));
  return true;
}

// The caller holds the mutex. A test unit of another format is refused even when listed in
// unitFill. Otherwise a listed value beats `fill`: with `fill` false and {"a": true}, unit "a"
// fills, an unlisted test unit gets "No fill" and an unlisted "b" is unknown.
LoadResult AdsSdkState::decideFill(const AdState& ad) const {
  const AdTestUnits& test = config_.testUnits;
  const std::string& unit = ad.unitId;
  const std::string& ownTestUnit = ad.kind == AdKind::Banner         ? test.banner
                                   : ad.kind == AdKind::Interstitial ? test.interstitial
                                                                     : test.rewarded;
  const bool isTestUnit = unit == test.banner || unit == test.interstitial || unit == test.rewarded;
  const auto listed = config_.unitFill.find(unit);
  if (isTestUnit && unit != ownTestUnit) {
    return {false, "Ad unit '" + unit + "' is a test unit of another format"};
  }
  if (!isTestUnit && listed == config_.unitFill.end()) {
    return {false, "Unknown ad unit '" + unit + "'"};
  }
  const bool fill = listed != config_.unitFill.end() ? listed->second : config_.fill;
  if (!fill) return {false, "No fill"};
  return {true, {}};
}

}  // namespace ql
