#pragma once
// Answers an automated browser test's questions about the running game, as JSON, without
// touching it: where a widget is (so the test can tap it with a finger), what is on screen, and a
// stored value. Requests: "widget <object path>", "widgets" (the paths of all that take taps),
// "state", "pref <key>".
#include <string>

namespace ql {

class Engine;
class WindowLoop;

std::string probeGame(Engine& engine, WindowLoop* window, const std::string& request);

}  // namespace ql
