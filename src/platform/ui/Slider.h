#pragma once
// A slider: a value kept within [minValue, maxValue]; a change calls `onValueChanged` with it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  std::vector<CallBinding> onValueChanged;  // each gets the new value as its argument

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); notifies only when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;

  float initialValue = 0.0f;  // scene setting: the value when the slider wakes
  void Awake() override { setValueWithoutNotify(initialValue); }

 private:
  float clampValue(float v) const;
  float value_ = 0.0f;
};

}  // namespace ql
