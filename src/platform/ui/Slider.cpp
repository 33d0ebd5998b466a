/*
 * Keeps a slider's value in range and reports changes. Both setters go through clampValue, but
 * only setValue calls the handlers.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace ql {

float Slider::clampValue(float v) const {
  if (std::isnan(v)) v = minValue;
  // The ends may be reversed: 10 and 0 still clamp to 0..10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = clampf(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setValue(float v) {
  float nv = clampValue(v);
  if (nv == value_) return;
  // Stored before the handlers run, so one that sets the same value again returns at the check
  // above instead of recursing.
  value_ = nv;
  std::vector<CallBinding> calls = onValueChanged;
  for (auto& b : calls) {
    CallBinding withValue = b;
    withValue.arg = value_;
    invokeBinding(withValue, &log());
  }
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // Equal ends give 0 instead of dividing by zero.
  return std::fabs(span) < 1e-9f ? 0.0f : (value_ - minValue) / span;
}

QL_REFLECT(Slider) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("interactable", &Slider::interactable);
  // Registered as "value" but fills initialValue, which Awake clamps into value_.
  t.field("value", &Slider::initialValue);
  t.field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace ql
