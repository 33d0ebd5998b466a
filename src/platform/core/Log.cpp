/*
 * Flattens each message to one line, stamps it with the clock's time, and passes it to the capture
 * buffer and then to the sinks in the order they were added. One non-recursive mutex is held
 * throughout, so a sink or clock must not call back into the same Log.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace ql {

void Log::write(std::string_view line) {
  std::lock_guard lock(mutex_);
  double t = clock_ ? clock_() : 0.0;
  // A log line is one line: embedded newlines would break the format readers rely on.
  std::string one(line);
  for (char& c : one)
    if (c == '\n' || c == '\r') c = ' ';
  if (capture_) {
    // Bounded so a long soak run does not grow without end.
    if (lines_.size() >= 100000) lines_.erase(lines_.begin(), lines_.begin() + 50000);
    // With 100000 lines held, the oldest 50000 go first and this push makes 50001.
    lines_.push_back(one);
  }
  for (auto& s : sinks_) s(t, one);
}

void Log::addSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::clearSinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

void Log::setClock(std::function<double()> clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

void Log::setCapture(bool on) {
  std::lock_guard lock(mutex_);
  capture_ = on;
}

std::vector<std::string> Log::captured() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without the lock.
  return lines_;
}

void Log::clearCaptured() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool Log::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

int Log::count(std::string_view line) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l == line) ++n;
  return n;
}

std::string Log::format(double gameTime, std::string_view line) {
  char head[32];
  // The size limit cuts an extremely long time short rather than overrunning head.
  std::snprintf(head, sizeof head, "[%8.2f] ", gameTime);
  return std::string(head) + std::string(line);
}

}  // namespace ql
