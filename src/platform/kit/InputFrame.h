#pragma once
// The touch-input layer as an engine service. Made on first use: the engine's input hook then
// starts the input frame (TouchInput::beginFrame) and refreshes every InputState, so all
// components of a frame read the same input.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace ql {

class Engine;
class InputState;
class TouchInput;

class InputFrame {
 public:
  explicit InputFrame(Engine& engine);
  static InputFrame& of(Engine& engine);

  TouchInput& touch() { return *touch_; }
  void add(InputState& s);
  void frame(float unscaledDt);

 private:
  Engine& engine_;
  std::shared_ptr<TouchInput> touch_;
  std::vector<Ref<InputState>> states_;
};

}  // namespace ql
