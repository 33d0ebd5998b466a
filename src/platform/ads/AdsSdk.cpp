#include "platform/ads/AdsSdk.h"

#include "platform/ads/AdsSdkState.h"

namespace ql {

AdsSdk::AdsSdk(AdsSdkConfig config, AdsEvents events)
    : state_(std::make_shared<AdsSdkState>(std::move(config))), events_(events) {
  if (events_ == AdsEvents::Pumped) {
    state_->setWorkerId(std::this_thread::get_id());
    return;
  }
  // The worker keeps its own share, so it may safely finish a handler that destroyed us.
  worker_ = std::thread([state = state_] { state->run(); });
  state_->setWorkerId(worker_.get_id());
}

AdsSdk::~AdsSdk() {
  state_->stop();
  if (!worker_.joinable()) return;
  if (worker_.get_id() == std::this_thread::get_id()) {
    worker_.detach();  // destroyed from one of our own handlers: the worker ends when it returns
  } else {
    worker_.join();
  }
}

void AdsSdk::initialize(InitializationHandler onComplete) { state_->initialize(std::move(onComplete)); }

void AdsSdk::setConfig(AdsSdkConfig config) { state_->setConfig(std::move(config)); }

AdsSdkConfig AdsSdk::config() const { return state_->config(); }

AdTestUnits AdsSdk::testUnits() const { return state_->config().testUnits; }

bool AdsSdk::closeShownAd(bool watchedToEnd) { return state_->closeShownAd(watchedToEnd); }

AdScreen AdsSdk::screen() const { return state_->screen(); }

std::thread::id AdsSdk::workerThreadId() const { return state_->workerId(); }

void AdsSdk::pump() {
  if (events_ == AdsEvents::Pumped) state_->pump();
}

bool AdsSdk::waitForIdle(std::chrono::milliseconds timeout) const {
  if (events_ == AdsEvents::Pumped) {
    state_->pump();
    return state_->idle();
  }
  return state_->waitForIdle(timeout);
}

}  // namespace ql
