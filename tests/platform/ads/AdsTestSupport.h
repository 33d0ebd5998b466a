#pragma once

// Small helpers for the ads tests: a thread-safe record of events that a test can wait on with a
// timeout, and a gate that holds the SDK's worker inside a handler so that events pile up behind
// it deterministically.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace ql::test {

using namespace std::chrono_literals;

// Generous: the sanitizer builds are slow, and a passing test never waits this long.
inline constexpr auto kTimeout = 5s;

class EventLog {
 public:
  void add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
  }

  bool waitFor(std::size_t count, std::chrono::milliseconds timeout = kTimeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
  }

  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

// A handler that calls wait() blocks the worker until open() (or the timeout, so that a failing
// test cannot hang).
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, kTimeout, [&] { return open_; });
  }

  bool waitUntilEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] { return entered_; });
  }

  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

// Loads are instant and every test unit fills, so only the behaviour under test takes time.
inline AdsSdkConfig fastConfig() {
  AdsSdkConfig config;
  config.loadDelayMs = 0;
  config.autoCloseMs = 0;
  return config;
}

}  // namespace ql::test
