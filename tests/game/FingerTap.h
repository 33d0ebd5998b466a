#pragma once
// A tap as a finger makes it: every active widget laid out for a 1280x720 window, a press and a
// lift at the middle of the button, routed through the same pointer code the window uses. A
// button that is hidden, not interactable, or covered by something drawn over its middle does
// not get the tap (whatever lies on top does).
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

namespace ql::test {

constexpr int kTapWidth = 1280, kTapHeight = 720;
constexpr std::int64_t kFinger = 9001;

inline UiLayout layOut(Engine& e) {
  UiLayout ui;
  ui.build(e, CanvasScaler::forWindow(kTapWidth, kTapHeight));
  return ui;
}

inline const UiNode* nodeOf(const UiLayout& ui, const GameObject& g) {
  for (const UiNode& n : ui.nodes())
    if (n.object == &g) return &n;
  return nullptr;  // not on screen at all
}

inline Vec2 middleOf(const UiNode& n) {
  return {n.windowRect.x + n.windowRect.w * 0.5f, n.windowRect.y + n.windowRect.h * 0.5f};
}

// True when a finger at the button's middle would reach it.
inline bool fingerReaches(GameObject& button) {
  const UiLayout ui = layOut(button.engine());
  const UiNode* node = nodeOf(ui, button);
  return node && UiPointer::target(middleOf(*node), ui) == node;
}

// True when the tap reached this button.
inline bool fingerTap(GameObject& button) {
  const UiLayout ui = layOut(button.engine());
  const UiNode* node = nodeOf(ui, button);
  if (!node) return false;
  const Vec2 middle = middleOf(*node);
  const bool reached = UiPointer::target(middle, ui) == node;
  UiPointer pointer;
  pointer.press(kFinger, middle, ui);
  pointer.release(kFinger, middle, ui);
  return reached;
}

// A finger put down at `from` and drawn to `to` in small moves (window pixels), as a swipe.
inline void fingerSwipe(Engine& e, Vec2 from, Vec2 to) {
  const UiLayout ui = layOut(e);
  UiPointer pointer;
  pointer.press(kFinger, from, ui);
  constexpr int kMoves = 20;
  for (int i = 1; i <= kMoves; ++i)
    pointer.move(kFinger, from + (to - from) * (static_cast<float>(i) / kMoves), ui);
  pointer.release(kFinger, to, ui);
}

}  // namespace ql::test
