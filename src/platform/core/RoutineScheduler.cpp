/*
 * Keeps started routines in a list and steps them one wait at a time. Starting a routine runs it
 * to its first suspension; after that the frame's resume phase checks what each routine waits for
 * and resumes those that are due. Stopping marks an entry dead and drops its id at once, while the
 * entry itself is removed only when no resume phase is walking the list.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"

namespace ql {

struct RoutineScheduler::Entry {
  uint64_t id = 0;
  const Component* owner = nullptr;
  std::weak_ptr<LifeToken> ownerToken;
  std::string name;
  Routine::Handle handle;
  double wakeAt = 0;  // for the timed waits
  uint64_t suspendedFrame = 0;
  bool running = false;  // inside resume() right now
  bool dead = false;
};

bool RoutineHandle::running() const { return scheduler && scheduler->running(id); }

RoutineScheduler::RoutineScheduler(const GameTime& time) : time_(time) {}
RoutineScheduler::~RoutineScheduler() { stopEverything(); }

// Takes over the coroutine frame from the routine; an empty routine gives a handle with id 0. The
// entry is registered before its first step, so the routine can already be stopped by id while
// that step runs.
RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = &owner;
  e->ownerToken = owner.lifeToken();
  e->name = std::string(name);
  e->handle = h;
  Entry& ref = *e;
  byId_[e->id] = e.get();
  entries_.push_back(std::move(e));
  RoutineHandle out{ref.id, this};
  runStep(ref);  // the first step runs at once
  return out;
}

void RoutineScheduler::runStep(Entry& e) {
  e.running = true;
  // Clears the previous wait, so an old one cannot be mistaken for the wait of this step.
  e.handle.promise().wait = RoutineWait::None;
  e.handle.resume();
  e.running = false;
  // If the routine was stopped during its own step, kill() left the frame alone; this second call
  // destroys it now that resume() has returned.
  if (e.dead || e.handle.done()) {
    kill(e);
    return;
  }
  auto& p = e.handle.promise();
  e.suspendedFrame = time_.frameCount;
  if (p.wait == RoutineWait::GameSeconds) e.wakeAt = time_.time + p.waitAmount;
  if (p.wait == RoutineWait::RealSeconds) e.wakeAt = time_.unscaledTime + p.waitAmount;
}

void RoutineScheduler::kill(Entry& e) {
  if (!e.dead) {
    e.dead = true;
    byId_.erase(e.id);
  }
  // A routine that stops itself (or is stopped from a routine it started) is freed once its
  // current step has returned.
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

bool RoutineScheduler::running(uint64_t id) const { return id != 0 && byId_.count(id) != 0; }

void RoutineScheduler::stop(uint64_t id) {
  auto it = byId_.find(id);
  if (it != byId_.end()) kill(*it->second);
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
  for (auto& e : entries_)
    if (!e->dead && e->owner == &owner && e->name == name) kill(*e);
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (auto& e : entries_)
    if (!e->dead && e->owner == &owner) kill(*e);
}

void RoutineScheduler::stopEverything() {
  for (auto& e : entries_) kill(*e);
  // Erasing entries would shift the indexes that resumeDue() is walking, so during that phase the
  // cleanup is left to its end.
  if (resuming_ == 0) compact();
}

bool RoutineScheduler::waitOver(const Entry& e) const {
  if (time_.frameCount <= e.suspendedFrame) return false;
  // Absorbs rounding in the summed clock: a wake time of 1.5 is met at 1.4999999995 instead of one
  // frame later.
  constexpr double eps = 1e-9;
  switch (e.handle.promise().wait) {
    case RoutineWait::GameSeconds:
      return time_.time + eps >= e.wakeAt;
    case RoutineWait::RealSeconds:
      return time_.unscaledTime + eps >= e.wakeAt;
    case RoutineWait::Routine:
      // A routine started inside another sits later in the list. If it finishes in frame 10, its
      // waiting parent was already checked in that frame and resumes in frame 11.
      return !running(e.handle.promise().waitFor);
    case RoutineWait::Frame:
    case RoutineWait::None:
      return true;
  }
  return true;
}

void RoutineScheduler::resumeDue() {
  ++resuming_;
  // Routines started during this phase ran their first step already and wait for a later frame.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (e.ownerToken.expired()) {  // never outlive the owner
      kill(e);
      continue;
    }
    if (waitOver(e)) runStep(e);
  }
  --resuming_;
  if (resuming_ == 0) compact();
}

void RoutineScheduler::compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; }),
                 entries_.end());
}

size_t RoutineScheduler::count() const { return byId_.size(); }

}  // namespace ql
