#pragma once
// Runs every routine of the scene in the order the routines were started.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace ql {

class Component;
struct GameTime;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameTime& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component& owner, Routine routine, std::string_view name);
  bool running(uint64_t id) const;
  void stop(uint64_t id);
  void stopNamed(const Component& owner, std::string_view name);
  void stopAll(const Component& owner);
  void stopEverything();
  // The routine phase of a frame: resumes every routine whose wait is over.
  void resumeDue();
  size_t count() const;

 private:
  struct Entry;
  void runStep(Entry& e);
  void kill(Entry& e);
  bool waitOver(const Entry& e) const;
  void compact();

  const GameTime& time_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, Entry*> byId_;
  int resuming_ = 0;
};

}  // namespace ql
