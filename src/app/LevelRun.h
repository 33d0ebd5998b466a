#pragma once
// Watches one run for its outcome and writes the lines the command prints: a progress line and
// the closing RESULT line. The outcome is the level's own (its UI manager's complete and fail
// flags); kills and headshots are the kill tally's; the reward is what the wallet actually
// received in the frame that settled the outcome (a first start's welcome coins are no reward). The first
// outcome is kept, so what happens after it (panels, advert windows closing on real time, an attract-mode
// next level) cannot change the result.
#include <string>

namespace ql {

class Engine;

enum class Outcome { None, Complete, Fail };

// "complete", "fail", or "timeout" for a run that ended without an outcome.
const char* outcomeName(Outcome o);

class LevelRun {
 public:
  // After the first scene is loaded. `level` is the level played, or -1 to read "CurrentLevel".
  void begin(Engine& engine, int level);
  // After every step; true once an outcome has been reached.
  bool update(Engine& engine);
  Outcome outcome() const { return outcome_; }
  // The settled figures; zero until an outcome.
  int kills() const { return kills_; }
  int headshots() const { return headshots_; }
  long long reward() const { return reward_; }
  double seconds() const { return seconds_; }

  std::string progressLine(Engine& engine) const;
  // `interrupted`: the run was stopped from outside (a signal) before its outcome.
  std::string resultLine(Engine& engine, bool interrupted = false) const;

 private:
  int level_ = 0;
  long long coinsBefore_ = 0;  // after the previous step
  Outcome outcome_ = Outcome::None;
  int kills_ = 0, headshots_ = 0;
  long long reward_ = 0;
  double seconds_ = 0;
};

}  // namespace ql
