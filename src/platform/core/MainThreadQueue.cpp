/*
 * Collects callbacks under a mutex and runs them in posting order on whichever thread calls drain.
 */
#include "platform/core/MainThreadQueue.h"

namespace ql {

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Emptying the queue first lets work run without the lock, so it may post again.
    batch.swap(queue_);
  }
  for (auto& w : batch) w();
  return batch.size();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace ql
