/*
 * Steps a stored value toward -1, 0 or 1 by rate times dt, stopping exactly at the target instead
 * of overshooting.
 */
#include "platform/input/VirtualAxis.h"

#include <algorithm>

namespace ql {

namespace {
float moveTowards(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  return std::max(from - step, to);
}
}  // namespace

void VirtualAxis::update(bool positive, bool negative, float dt) {
  float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  if (target != 0.0f) {
    // The product is negative only when value and target lie on opposite sides of 0.
    if (snap && value_ * target < 0.0f) value_ = 0.0f;
    value_ = moveTowards(value_, target, std::max(sensitivity, 0.0f) * dt);
  } else {
    value_ = moveTowards(value_, 0.0f, std::max(gravity, 0.0f) * dt);
  }
}

}  // namespace ql
