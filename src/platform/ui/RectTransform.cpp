/*
 * Works out a widget's rectangle from its parent's, and registers the five fields that decide it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

Rect RectTransform::layout(const Rect& p) const {
  float ax0 = p.x + p.w * anchorMin.x, ay0 = p.y + p.h * anchorMin.y;
  float ax1 = p.x + p.w * anchorMax.x, ay1 = p.y + p.h * anchorMax.y;
  // sizeDelta is added to the span between the anchors. Across a parent 1920 wide, anchors 0 and 1
  // with sizeDelta.x -100 and a centred pivot give width 1820 at x 50.
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  // anchoredPosition places the pivot relative to the anchors' reference point.
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

QL_REFLECT(RectTransform) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace ql
