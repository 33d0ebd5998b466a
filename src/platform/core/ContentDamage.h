#pragma once
// Content the game cannot do without (its gun or level tables) that is missing or damaged. A
// component that finds it reports one line here; the program that installed the service ends the
// run with that line and a failing status, as it does for a damaged scene, rather than play a
// level that cannot be won. Without the service (tests, tools) the line is only logged.
#include <string>
#include <string_view>

namespace ql {

class Engine;

class ContentDamage {
 public:
  void report(std::string_view line) {
    if (first_.empty()) first_ = std::string(line);
  }
  bool reported() const { return !first_.empty(); }
  // The first report of the run.
  const std::string& line() const { return first_; }

 private:
  std::string first_;
};

// Logs `line` and hands it to the engine's ContentDamage service, when there is one.
void reportContentDamage(Engine& engine, std::string_view line);

}  // namespace ql
