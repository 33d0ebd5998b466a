/*
 * Finds what lies under a pointer by walking the laid-out nodes from last to first, and keeps one
 * Held record per pointer from press until release or cancel. The press stores a button or a
 * slider, and possibly a scroll view beside the button; move and release work from that record
 * instead of searching again, so a slider keeps following a pointer that has left it. Widgets are
 * held through Ref and looked up again on every call, with a null check before use.
 */
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

namespace {

// Interactability plays no part here: a greyed-out button still stops the tap from reaching what
// lies below it. An image needs raycastTarget, and a label needs some text.
bool takesTaps(const GameObject& o) {
  if (const Image* i = o.getComponent<Image>(); i && i->isActiveAndEnabled() && i->raycastTarget) return true;
  if (const Button* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) return true;
  if (const Slider* s = o.getComponent<Slider>(); s && s->isActiveAndEnabled()) return true;
  if (const Text* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) return true;
  return false;
}

// Matches by object identity in a linear search. Callers must handle nullptr, the answer for an
// object that has no node in this layout.
const UiNode* nodeOf(const GameObject* o, const UiLayout& layout) {
  for (const UiNode& n : layout.nodes())
    if (n.object == o) return &n;
  return nullptr;
}

// Alpha is the product of the groups above, so a widget inside a faded-out group lets presses
// through even if its own group is opaque.
bool reachable(const UiNode& n, Vec2 p) { return n.blocksRaycasts && n.alpha > 0.001f && n.hit(p); }

}  // namespace

const UiNode* UiPointer::target(Vec2 p, const UiLayout& layout) {
  const auto& nodes = layout.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!reachable(n, p) || !takesTaps(*n.object)) continue;
    // The topmost tap-taker decides: a panel over a button keeps the button from the tap.
    for (const GameObject* o = n.object; o; o = o->parent()) {
      const Button* b = o->getComponent<Button>();
      const Slider* s = o->getComponent<Slider>();
      // A disabled button or slider is passed over and the climb goes on to the parent, whereas an
      // enabled one that is not interactable ends the search with nullptr.
      if (!(b && b->isActiveAndEnabled()) && !(s && s->isActiveAndEnabled())) continue;
      const UiNode* owner = nodeOf(o, layout);
      if (!owner || !owner->interactable) return nullptr;
      if (b && b->isActiveAndEnabled()) return b->interactable ? owner : nullptr;
      return s->interactable ? owner : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

ScrollView* UiPointer::scrollAt(Vec2 p, const UiLayout& layout) {
  const auto& nodes = layout.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!reachable(n, p)) continue;
    // Drawn later means on top: the first viewport met, itself or above what was hit, scrolls;
    // anything else that takes taps on top of it keeps the press from the view.
    for (const GameObject* o = n.object; o; o = o->parent()) {
      // A view without content cannot scroll, so the climb continues and an outer view may take
      // the press.
      if (ScrollView* sv = layout.scrollViewOf(*o); sv && sv->content.get()) {
        const UiNode* vn = nodeOf(o, layout);
        return vn && vn->interactable && vn->hit(p) ? sv : nullptr;
      }
    }
    // Reached only when no usable view encloses the node. A node that takes no taps is looked
    // through, and the search goes on beneath it.
    if (takesTaps(*n.object)) return nullptr;
  }
  return nullptr;
}

UiPointer::Held* UiPointer::find(std::int64_t pointer) {
  for (Held& h : held_)
    if (h.pointer == pointer) return &h;
  return nullptr;
}

bool UiPointer::owns(std::int64_t pointer) const {
  return std::any_of(held_.begin(), held_.end(), [pointer](const Held& h) { return h.pointer == pointer; });
}

// For a slider 200 wide and 20 high, pad is 10 and span 180; a pointer 55 from the left edge gives
// t = 45 / 180 = 0.25, which on a 0 to 10 range sets 2.5. A rectangle no wider than it is high has
// no travel and gives the minimum.
void UiPointer::dragSlider(Slider& s, Vec2 p, const UiLayout& layout) {
  const UiNode* n = nodeOf(&s.gameObject(), layout);
  if (!n) return;
  // The handle travels over the rectangle less half its height at each end (as it is drawn).
  const Rect& r = n->windowRect;
  float pad = r.h * 0.5f;
  float span = r.w - 2 * pad;
  float t = span > 0 ? clamp01((p.x - r.x - pad) / span) : 0.0f;
  s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

void UiPointer::dragContent(Held& h, Vec2 p, const UiLayout& layout) {
  ScrollView* sv = h.scroll.get();
  RectTransform* content = sv ? sv->content.get() : nullptr;
  if (!content) return;
  const float scale = std::max(1e-6f, layout.scaler().scale);
  // Window y runs down, the canvas's up.
  const Vec2 d{(p.x - h.start.x) / scale, -(p.y - h.start.y) / scale};
  // The position is the drag's starting one plus the whole travel, so repeated calls add up no
  // error. An axis the view does not scroll keeps its current value. At scale 0.5, a pointer 30
  // pixels higher moves the content up by 60.
  content->anchoredPosition = {sv->horizontal ? h.contentStart.x + d.x : content->anchoredPosition.x,
                               sv->vertical ? h.contentStart.y + d.y : content->anchoredPosition.y};
}

void UiPointer::letGo(Held& h) {
  if (Button* b = h.button.get()) b->pressed = false;
  // The scroll view is also stored for presses that never passed the threshold; the flag keeps
  // endDrag paired with beginDrag.
  if (h.dragging)
    if (ScrollView* sv = h.scroll.get()) sv->endDrag();
  h.dragging = false;
}

bool UiPointer::press(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  // Ends any earlier press of the same pointer, which keeps the records unique, as find returns
  // just the first match.
  cancel(pointer);
  const UiNode* n = target(p, layout);
  ScrollView* sv = scrollAt(p, layout);
  Held h{pointer, {}, {}, {}, p, {}, false};
  if (n) {
    if (Button* b = n->object->getComponent<Button>(); b && b->isActiveAndEnabled()) {
      b->pressed = true;
      h.button = Ref<Button>(b);
    } else if (Slider* s = n->object->getComponent<Slider>()) {
      // A slider in a scroll view keeps its own drag.
      h.slider = Ref<Slider>(s);
      dragSlider(*s, p, layout);
      sv = nullptr;
    }
  }
  if (sv) h.scroll = Ref<ScrollView>(sv);
  if (!n && !sv) return false;
  held_.push_back(std::move(h));
  return true;
}

bool UiPointer::move(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  Held* h = find(pointer);
  if (!h) return false;
  if (ScrollView* sv = h->scroll.get(); sv && !h->dragging) {
    const float scale = std::max(1e-6f, layout.scaler().scale);
    const Vec2 d{(p.x - h->start.x) / scale, (p.y - h->start.y) / scale};
    // Only travel along an axis the view scrolls counts. At scale 0.5 with a threshold of 10, 6
    // window pixels make 12 and start the drag.
    const float along =
        std::max(sv->horizontal ? std::fabs(d.x) : 0.0f, sv->vertical ? std::fabs(d.y) : 0.0f);
    if (along > std::max(0.0f, sv->dragThreshold) && sv->content.get()) {
      // From here on the press is the list's: the button under the finger never clicks.
      if (Button* b = h->button.get()) b->pressed = false;
      h->button = {};
      h->dragging = true;
      // Measuring restarts here, so the content does not jump by the distance already spent on
      // reaching the threshold.
      h->start = p;
      h->contentStart = sv->content.get()->anchoredPosition;
      sv->beginDrag();
    }
  }
  if (h->dragging) {
    dragContent(*h, p, layout);
    return true;
  }
  if (Button* b = h->button.get()) {
    // Shown pressed only while the pointer stays on it, as a release there would click.
    const UiNode* n = nodeOf(&b->gameObject(), layout);
    b->pressed = n && n->hit(p);
  }
  if (Slider* s = h->slider.get(); s && s->interactable) dragSlider(*s, p, layout);
  return true;
}

bool UiPointer::release(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  Held* h = find(pointer);
  if (!h) return false;
  // Copied because the erase below invalidates h. The record is gone before endDrag or click runs,
  // so owns is already false for this pointer inside them.
  Held done = *h;
  std::erase_if(held_, [pointer](const Held& x) { return x.pointer == pointer; });
  if (done.dragging) dragContent(done, p, layout);
  Ref<Button> button = done.button;
  letGo(done);
  if (Button* b = button.get()) {
    const UiNode* n = nodeOf(&b->gameObject(), layout);
    if (n && n->interactable && n->hit(p)) b->click();
  }
  return true;
}

void UiPointer::cancel(std::int64_t pointer) {
  std::vector<Held> gone;
  for (Held& h : held_)
    if (h.pointer == pointer) gone.push_back(h);
  std::erase_if(held_, [pointer](const Held& x) { return x.pointer == pointer; });
  for (Held& h : gone) letGo(h);
}

void UiPointer::cancelAll() {
  // Emptied first, so held_ no longer lists these presses while letGo ends their drags.
  std::vector<Held> gone;
  gone.swap(held_);
  for (Held& h : gone) letGo(h);
}

}  // namespace ql
