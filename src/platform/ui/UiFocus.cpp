#include "platform/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPointer.h"

namespace ql {

namespace {

Vec2 middleOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

Vec2 unit(FocusMove d) {
  switch (d) {
    case FocusMove::Up:
      return {0, -1};  // window pixels grow downwards
    case FocusMove::Down:
      return {0, 1};
    case FocusMove::Left:
      return {-1, 0};
    case FocusMove::Right:
      return {1, 0};
  }
  return {};
}

Button* buttonOf(const UiNode& n) {
  Button* b = n.object->getComponent<Button>();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

}  // namespace

bool UiFocus::canFocus(const UiNode& n, const UiLayout& layout) {
  const Button* b = buttonOf(n);
  if (!b || !b->interactable || !n.interactable) return false;
  // What a finger at its middle would press: covered or scrolled-away buttons are out of reach.
  return UiPointer::target(middleOf(n.windowRect), layout) == &n;
}

Button* UiFocus::focused(const UiLayout& layout) const {
  Button* b = button_.get();
  if (!b || !b->focused) return nullptr;
  for (const UiNode& n : layout.nodes())
    if (n.object == &b->gameObject()) return canFocus(n, layout) ? b : nullptr;
  return nullptr;
}

void UiFocus::focus(Button& b, const UiNode& at) {
  if (Button* old = button_.get()) old->focused = false;
  button_ = Ref<Button>(&b);
  b.focused = true;
  at_ = at.windowRect;
}

void UiFocus::hide() {
  if (Button* b = button_.get()) b->focused = false;
}

bool UiFocus::showFirst(const UiLayout& layout) {
  const UiNode* first = nullptr;
  for (const UiNode& n : layout.nodes()) {
    if (!canFocus(n, layout)) continue;
    if (buttonOf(n)->defaultFocus) {
      first = &n;
      break;
    }
    // Reading order: the highest row, then the leftmost (rows within a few pixels are one row).
    const Vec2 m = middleOf(n.windowRect);
    if (!first) {
      first = &n;
      continue;
    }
    const Vec2 f = middleOf(first->windowRect);
    if (m.y < f.y - 4 || (std::fabs(m.y - f.y) <= 4 && m.x < f.x)) first = &n;
  }
  if (!first) {
    hide();
    return false;
  }
  focus(*buttonOf(*first), *first);
  return true;
}

bool UiFocus::move(FocusMove direction, const UiLayout& layout) {
  Button* current = focused(layout);
  if (!current) return showFirst(layout);
  const Vec2 d = unit(direction);
  const bool sideways = direction == FocusMove::Left || direction == FocusMove::Right;
  const Vec2 from = middleOf(at_);
  const UiNode* best = nullptr;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::max();
  for (const UiNode& n : layout.nodes()) {
    if (buttonOf(n) == current || !canFocus(n, layout)) continue;
    const Vec2 v = middleOf(n.windowRect) - from;
    const float along = v.x * d.x + v.y * d.y;
    if (along <= 1.0f) continue;  // not in that direction
    // A button in line (sharing the row for left and right, the column for up and down) comes
    // before any off to the side, so rows and columns are walked as the player sees them.
    const Rect& r = n.windowRect;
    const bool inLine =
        sideways ? r.y < at_.y + at_.h && r.y + r.h > at_.y : r.x < at_.x + at_.w && r.x + r.w > at_.x;
    const float across = std::fabs(v.x * d.y - v.y * d.x);
    const float score = inLine ? along : along + 2.0f * across;
    if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      bestScore = score;
      bestInLine = inLine;
      best = &n;
    }
  }
  if (best) focus(*buttonOf(*best), *best);
  return true;  // at the edge the focus stays where it is, and the key is still the menu's
}

bool UiFocus::press(const UiLayout& layout) {
  if (Button* b = focused(layout)) return b->click();
  return showFirst(layout);
}

bool UiFocus::back(const UiLayout& layout) {
  // The topmost back button wins (a dialog's No over its screen's Back).
  const auto& nodes = layout.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (Button* b = buttonOf(*it); b && b->back && canFocus(*it, layout)) return b->click();
  return false;
}

}  // namespace ql
