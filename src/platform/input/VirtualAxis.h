#pragma once
// A digital pair of keys read as an axis in -1..1: it rises toward the pressed side at
// `sensitivity` per second, falls back to 0 at `gravity` per second, and with `snap` jumps
// through 0 at once when the opposite key takes over, so strafing feels crisp.
namespace ql {

class VirtualAxis {
 public:
  float sensitivity = 3.0f;  // units per second toward the pressed side [Limit: > 0]
  float gravity = 3.0f;      // units per second back to rest [Limit: > 0]
  bool snap = true;

  // Both keys at once cancel out.
  void update(bool positive, bool negative, float dt);
  void reset() { value_ = 0.0f; }
  float value() const { return value_; }

 private:
  float value_ = 0.0f;
};

}  // namespace ql
