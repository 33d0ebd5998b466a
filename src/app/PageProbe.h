#pragma once
// Answers an automated browser test's questions about the running game, as JSON, without
// touching it: where a widget is (so the test can tap it with a finger), what is on screen, and a
// stored value. Requests: "widget <object path>" (a full-screen advert's close control is
// "Ad/Close"), "widgets" (the paths of all that take taps),
// "state", "pref <key>", "perf" (mean and worst turn over the last ones, in ms).
#include <string>

namespace ql {

class Engine;
class WindowLoop;

// Wall time of the program's recent turns (each a drawn frame with its steps), for "perf".
struct FrameTimes {
  static constexpr int kKept = 240;
  double ms[kKept] = {};
  long count = 0;
  void add(double v) { ms[count++ % kKept] = v; }
};

std::string probeGame(Engine& engine, WindowLoop* window, const FrameTimes& times,
                      const std::string& request);

}  // namespace ql
