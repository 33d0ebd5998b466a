#pragma once
// Calls of a component's handlers by name after a delay, once or repeating, on game time.
// Repeating calls keep their phase (the next due time is the last due time plus the period), so
// they never drift.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace ql {

class Component;
class Log;
struct GameTime;
struct MethodInfo;

class TimedCalls {
 public:
  TimedCalls(const GameTime& time, Log& log) : time_(time), log_(log) {}

  // False (and one log line) when the component's type has no handler of that name.
  bool schedule(Component& target, std::string_view method, double delay, double period);
  void cancel(const Component& target, std::string_view method);
  void cancelAll(const Component& target);
  void clear();
  bool pending(const Component& target, std::string_view method) const;
  // The timed-call phase of a frame: runs every due call in due order.
  void runDue();
  size_t count() const;

 private:
  struct Call {
    Component* target;
    std::weak_ptr<LifeToken> token;
    const MethodInfo* method;
    double due;
    double period;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
  };
  const GameTime& time_;
  Log& log_;
  std::vector<Call> calls_;
  uint64_t nextSeq_ = 1;
};

}  // namespace ql
