#pragma once
// Screen-space rectangle of a widget, laid out against the 1920x1080 reference canvas: anchors
// (fractions of the parent rectangle), pivot, position relative to the anchors, and size.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the bottom left
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle inside `parent` (the canvas rectangle for a top-level widget).
  Rect layout(const Rect& parent) const;
};

}  // namespace ql
