#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ql {

namespace {

void invokeAll(const std::vector<CallBinding>& bindings, Log* log) {
  // Copy: a handler may change the list or destroy the scroll view.
  std::vector<CallBinding> calls = bindings;
  for (const CallBinding& b : calls) invokeBinding(b, log);
}

}  // namespace

const RectTransform* ScrollView::viewportRect() const {
  if (const RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

void ScrollView::beginDrag() {
  if (dragging) return;
  dragging = true;
  invokeAll(onBeginDrag, &log());
}

void ScrollView::endDrag() {
  if (!dragging) return;
  dragging = false;
  invokeAll(onEndDrag, &log());
}

// A drag cut short by the screen closing still ends, so a carousel never stays frozen mid-drag.
void ScrollView::OnDisable() { endDrag(); }

QL_REFLECT(ScrollView) {
  t.field("viewport", &ScrollView::viewport);
  t.field("content", &ScrollView::content);
  t.field("horizontal", &ScrollView::horizontal);
  t.field("vertical", &ScrollView::vertical);
  t.field("dragThreshold", &ScrollView::dragThreshold);
  t.field("onBeginDrag", &ScrollView::onBeginDrag);
  t.field("onEndDrag", &ScrollView::onEndDrag);
}

}  // namespace ql
