/*
 * Ties each held pointer to the button or slider it pressed. A press picks its widget through
 * target() and stores a Held entry, later moves and releases look that entry up by pointer id, and
 * release or cancel removes it. Rectangles are looked up in the layout passed to each call, so a
 * widget that has moved since the press is tested where it is now.
 */
#include "platform/render/UiPointer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

namespace {

// Interactability plays no part here: a disabled button still stops the tap from reaching what
// lies beneath it.
bool takesTaps(const GameObject& o) {
  if (const Image* i = o.getComponent<Image>(); i && i->isActiveAndEnabled() && i->raycastTarget) return true;
  if (const Button* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) return true;
  if (const Slider* s = o.getComponent<Slider>(); s && s->isActiveAndEnabled()) return true;
  if (const Text* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) return true;
  return false;
}

const UiNode* nodeOf(const GameObject* o, const UiLayout& layout) {
  for (const UiNode& n : layout.nodes())
    if (n.object == o) return &n;
  return nullptr;
}

}  // namespace

const UiNode* UiPointer::target(Vec2 p, const UiLayout& layout) {
  const auto& nodes = layout.nodes();
  // Later nodes are drawn over earlier ones, so the search runs from the back.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.blocksRaycasts || n.alpha <= 0.001f || !n.windowRect.contains(p) || !takesTaps(*n.object))
      continue;
    // The topmost tap-taker decides: a panel over a button keeps the button from the tap.
    for (const GameObject* o = n.object; o; o = o->parent()) {
      const Button* b = o->getComponent<Button>();
      const Slider* s = o->getComponent<Slider>();
      if (!(b && b->isActiveAndEnabled()) && !(s && s->isActiveAndEnabled())) continue;
      const UiNode* owner = nodeOf(o, layout);
      // The nearest active control ends the climb even when it is disabled; the tap does not pass
      // on to a control further up.
      if (!owner || !owner->interactable) return nullptr;
      if (b && b->isActiveAndEnabled()) return b->interactable ? owner : nullptr;
      return s->interactable ? owner : nullptr;
    }
    return nullptr;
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

void UiPointer::dragSlider(Slider& s, Vec2 p, const UiLayout& layout) {
  const UiNode* n = nodeOf(&s.gameObject(), layout);
  if (!n) return;
  // The handle travels over the rectangle less half its height at each end (as it is drawn).
  const Rect& r = n->windowRect;
  float pad = r.h * 0.5f;
  float span = r.w - 2 * pad;
  // With x 100, w 220 and h 20, the pad is 10 and the span 200, so a pointer at 160 gives 0.25. A
  // box no wider than its height gives 0.
  float t = span > 0 ? clamp01((p.x - r.x - pad) / span) : 0.0f;
  s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

bool UiPointer::press(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  // Drops any earlier hold of this id, keeping one entry per pointer and leaving no old button
  // shown pressed.
  cancel(pointer);
  const UiNode* n = target(p, layout);
  if (!n) return false;
  Held h{pointer, {}, {}};
  if (Button* b = n->object->getComponent<Button>(); b && b->isActiveAndEnabled()) {
    b->pressed = true;
    h.button = Ref<Button>(b);
  } else if (Slider* s = n->object->getComponent<Slider>()) {
    h.slider = Ref<Slider>(s);
    dragSlider(*s, p, layout);
  }
  held_.push_back(std::move(h));
  return true;
}

bool UiPointer::move(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  Held* h = find(pointer);
  if (!h) return false;
  if (Button* b = h->button.get()) {
    // Shown pressed only while the pointer stays on it, as a release there would click.
    const UiNode* n = nodeOf(&b->gameObject(), layout);
    b->pressed = n && n->windowRect.contains(p);
  }
  // Checked again because the slider may have been disabled since the press; the pointer stays
  // owned either way.
  if (Slider* s = h->slider.get(); s && s->interactable) dragSlider(*s, p, layout);
  return true;
}

bool UiPointer::release(std::int64_t pointer, Vec2 p, const UiLayout& layout) {
  Held* h = find(pointer);
  if (!h) return false;
  // The Ref is copied out because erasing the entry invalidates h. The hold is gone before click()
  // runs, so the handler finds this pointer already free.
  Ref<Button> button = h->button;
  std::erase_if(held_, [pointer](const Held& x) { return x.pointer == pointer; });
  if (Button* b = button.get()) {
    b->pressed = false;
    const UiNode* n = nodeOf(&b->gameObject(), layout);
    if (n && n->interactable && n->windowRect.contains(p)) b->click();
  }
  return true;
}

// Sliders keep the value they were last dragged to; only the pressed look of buttons is undone.
void UiPointer::cancel(std::int64_t pointer) {
  for (Held& h : held_)
    if (h.pointer == pointer)
      if (Button* b = h.button.get()) b->pressed = false;
  std::erase_if(held_, [pointer](const Held& x) { return x.pointer == pointer; });
}

void UiPointer::cancelAll() {
  for (Held& h : held_)
    if (Button* b = h.button.get()) b->pressed = false;
  held_.clear();
}

}  // namespace ql
