#pragma once
// A tap as a finger makes it: every active widget laid out for a 1280x720 window, a press and a
// lift at the middle of the button, routed through the same pointer code the window uses. A
// button that is hidden, not interactable, or covered by something drawn over its middle does
// not get the tap (whatever lies on top does).
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/UiLayout.h"
#include "platform/render/UiPointer.h"

namespace ql::test {

// True when the tap reached this button.
inline bool fingerTap(GameObject& button, int width = 1280, int height = 720) {
  UiLayout ui;
  ui.build(button.engine(), CanvasScaler::forWindow(width, height));
  const UiNode* node = nullptr;
  for (const UiNode& n : ui.nodes())
    if (n.object == &button) node = &n;
  if (!node) return false;  // not on screen at all
  const Vec2 middle{node->windowRect.x + node->windowRect.w * 0.5f, node->windowRect.y + node->windowRect.h * 0.5f};
  const bool reached = UiPointer::target(middle, ui) == node;
  constexpr std::int64_t kFinger = 9001;
  UiPointer pointer;
  pointer.press(kFinger, middle, ui);
  pointer.release(kFinger, middle, ui);
  return reached;
}

}  // namespace ql::test
