/*
 * Lets input tests queue events, advance time and read the resulting state. frame pushes its
 * events before beginFrame, so they count in the frame that then begins.
 */
#pragma once
// A TouchInput stepped at the game's fixed 1/60 s, with its complaints collected.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/input/TouchInput.h"

namespace ql {

class InputTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  InputTest() { reset(); }

  void reset() {
    in = TouchInput();
    messages.clear();
    // The assignment above replaced the whole object along with its sink, so the sink is set again
    // on every reset.
    in.setMessageSink([this](std::string_view m) { messages.emplace_back(m); });
  }

  void frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) in.push(e);
    in.beginFrame(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  float ax(InputAxis a) const { return in.axis(a); }

  TouchInput in;
  std::vector<std::string> messages;
};

// The flags are down, held and up: the first frame of a press sets both down and held, the release
// frame only up.
inline ButtonState pressed() { return {true, true, false}; }
inline ButtonState holding() { return {false, true, false}; }
inline ButtonState released() { return {false, false, true}; }
inline ButtonState idle() { return {}; }

// GoogleTest finds this through the argument's namespace and uses it in failure messages.
inline void PrintTo(const ButtonState& s, std::ostream* os) {
  *os << "{down=" << s.down << " held=" << s.held << " up=" << s.up << "}";
}

}  // namespace ql
