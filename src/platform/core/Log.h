#pragma once
// The engine's debug log: one line per message. Sinks (standard error in headless runs, a file with
// --log) and a capture buffer for tests. Safe to call from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

class Log {
 public:
  using Sink = std::function<void(double gameTime, std::string_view line)>;

  void write(std::string_view line);
  void addSink(Sink sink);
  void clearSinks();
  // The clock printed in front of each line; the engine points it at game time.
  void setClock(std::function<double()> clock);

  void setCapture(bool on);
  std::vector<std::string> captured() const;
  void clearCaptured();
  bool contains(std::string_view text) const;
  int count(std::string_view line) const;

  // "[   15.00] text" as headless runs print it.
  static std::string format(double gameTime, std::string_view line);

 private:
  mutable std::mutex mutex_;
  std::vector<Sink> sinks_;
  std::function<double()> clock_;
  bool capture_ = true;
  std::vector<std::string> lines_;
};

}  // namespace ql
