/*
 * Queues component handlers against game time and runs them once due. Scheduling looks the
 * handler's name up once in the type's table and keeps the result beside the target's life token,
 * so a call whose component has gone is dropped instead of made. Cancelling only marks entries;
 * runDue erases them after its loop, so indices into the list hold while handlers run.
 */
#include "platform/core/TimedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

bool TimedCalls::schedule(Component& target, std::string_view method, double delay, double period) {
  const TypeInfo* type = target.typeInfo();
  const MethodInfo* m = type ? type->findMethod(method) : nullptr;
  if (!m) {
    log_.write("Timed call: " + target.typeName() + " has no handler '" + std::string(method) + "'");
    return false;
  }
  // A negative period means once, so only values from 0 to just under 0.0001 are refused: such a
  // call could use up the passes of runDue within one frame.
  if (period >= 0 && period < 1e-4) {
    log_.write("Timed call: repeat period of '" + std::string(method) + "' must be positive");
    return false;
  }
  // A negative delay counts as zero. The sequence number later settles ties between calls due at
  // the same time.
  calls_.push_back(
      Call{&target, target.lifeToken(), m, time_.time + std::max(0.0, delay), period, nextSeq_++});
  return true;
}

void TimedCalls::cancel(const Component& target, std::string_view method) {
  for (auto& c : calls_)
    if (c.target == &target && c.method->name == method) c.cancelled = true;
}

void TimedCalls::cancelAll(const Component& target) {
  for (auto& c : calls_)
    if (c.target == &target) c.cancelled = true;
}

void TimedCalls::clear() {
  for (auto& c : calls_) c.cancelled = true;
}

bool TimedCalls::pending(const Component& target, std::string_view method) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.target == &target && c.method->name == method && !c.token.expired()) return true;
  return false;
}

size_t TimedCalls::count() const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                           [](const Call& c) { return !c.cancelled && !c.token.expired(); }));
}

void TimedCalls::runDue() {
  // Lets a call run in a frame whose time falls short of the due time by rounding alone.
  constexpr double eps = 1e-9;
  const double now = time_.time + eps;
  // Calls scheduled while this phase runs wait for a later frame; a repeating call that fell behind
  // catches up, each of its due times in order, but a bounded number of times per frame.
  const uint64_t seqLimit = nextSeq_;
  // Each pass searches the whole list again, since the handler just run may have added or
  // cancelled calls. With period 0.5 and due time 1.0, a frame at 2.1 runs the call for 1.0, 1.5
  // and 2.0 and leaves it due at 2.5.
  for (int guard = 0; guard < 10000; ++guard) {
    size_t best = calls_.size();
    for (size_t i = 0; i < calls_.size(); ++i) {
      const Call& c = calls_[i];
      if (c.cancelled || c.seq >= seqLimit || c.due > now) continue;
      if (best == calls_.size() || c.due < calls_[best].due ||
          (c.due == calls_[best].due && c.seq < calls_[best].seq))
        best = i;
    }
    if (best == calls_.size()) break;
    Call& c = calls_[best];
    if (c.token.expired()) {
      c.cancelled = true;
      continue;
    }
    Component* target = c.target;
    const MethodInfo* m = c.method;
    // The entry is moved on or closed before the handler runs, so pending() asked from inside a
    // one-time handler no longer counts this call.
    if (c.period >= 0) {
      c.due += c.period;
    } else {
      c.cancelled = true;
    }
    m->call(*target, CallArg{});  // may schedule or cancel calls: `c` is not used after this
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [](const Call& c) { return c.cancelled || c.token.expired(); }),
               calls_.end());
}

}  // namespace ql
