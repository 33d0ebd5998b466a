#pragma once
// Work handed to the main thread from other threads (the ads SDK raises its events on a thread of
// its own). post() is safe from any thread; the frame loop drains the queue at the start of a frame.
#include <functional>
#include <mutex>
#include <vector>

namespace ql {

class MainThreadQueue {
 public:
  void post(std::function<void()> work);
  // Runs everything posted so far, in order; work posted while draining waits for the next drain.
  size_t drain();
  size_t pending() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace ql
