#pragma once
// Fades a whole widget tree (alpha) and can make it ignore taps.
#include "platform/core/Component.h"

namespace ql {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace ql
