/*
 * Flattens the active widget trees into a list of nodes, parents before their children. Each node
 * holds its rectangle in canvas units and window pixels, with the alpha, input flags and clip it
 * inherits. build gathers the scroll areas, then starts at each root and passes the inherited
 * state down through visit. Canvas y grows upwards and window y downwards, so CanvasScaler flips
 * it when converting.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollView.h"

namespace ql {

// The smaller ratio lets the whole reference canvas fit, and the other side gets longer: a
// 1280x960 window gives scale 2/3 and a 1920x1440 canvas. Sizes below 1 are raised to 1, which
// keeps the scale above zero for the divisions.
CanvasScaler CanvasScaler::forWindow(int width, int height) {
  CanvasScaler s;
  s.windowWidth = std::max(1, width);
  s.windowHeight = std::max(1, height);
  s.scale = std::min(s.windowWidth / kReferenceWidth, s.windowHeight / kReferenceHeight);
  s.canvasWidth = s.windowWidth / s.scale;
  s.canvasHeight = s.windowHeight / s.scale;
  return s;
}

Rect CanvasScaler::toWindow(const Rect& c) const {
  return {c.x * scale, (canvasHeight - (c.y + c.h)) * scale, c.w * scale, c.h * scale};
}

Vec2 CanvasScaler::toCanvas(Vec2 w) const { return {w.x / scale, canvasHeight - w.y / scale}; }

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that don't overlap give a zero width or height, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

ScrollView* UiLayout::scrollViewOf(const GameObject& o) const {
  for (const ScrollArea& a : scrollAreas_)
    if (a.viewport == &o) return a.view;
  return nullptr;
}

void UiLayout::build(const Engine& engine, const CanvasScaler& scaler) {
  nodes_.clear();
  scrollAreas_.clear();
  scaler_ = scaler;
  // A pass of its own, because a scroll view may come later in the list than the object it clips.
  for (const auto& o : engine.objects()) {
    if (!o->live() || o->destroyPending() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* sv = ComponentClass::cast<ScrollView>(c.get()); sv && sv->enabled())
        if (const RectTransform* v = sv->viewportRect()) scrollAreas_.push_back({&v->gameObject(), sv});
  }
  const Rect screen{0, 0, scaler.canvasWidth, scaler.canvasHeight};
  for (const auto& o : engine.objects()) {
    if (!o->live() || o->destroyPending() || !o->activeInHierarchy()) continue;
    if (!o->getComponent<RectTransform>()) continue;
    GameObject* p = o->parent();
    // visit reaches this one from its parent, so it is not a root.
    if (p && p->getComponent<RectTransform>()) continue;
    // The root's own rectangle is the screen, whatever its fields say.
    UiNode root;
    root.object = o.get();
    root.canvasRect = screen;
    root.windowRect = scaler.toWindow(screen);
    Inherited in;
    if (const CanvasGroup* g = o->getComponent<CanvasGroup>()) {
      in.alpha = clamp01(g->alpha);
      in.interactable = g->interactable;
      in.blocks = g->blocksRaycasts;
    }
    root.alpha = in.alpha;
    root.interactable = in.interactable;
    root.blocksRaycasts = in.blocks;
    nodes_.push_back(root);
    if (isViewport(*o)) {
      in.clipped = true;
      in.clip = root.windowRect;
    }
    for (Transform* c : o->transform().children()) visit(c->gameObject(), screen, in);
  }
}

void UiLayout::visit(GameObject& o, const Rect& parent, Inherited in) {
  // activeSelf is enough here: build checked the root's whole chain, and visit stops at the first
  // inactive object below it.
  if (!o.activeSelf() || o.destroyPending()) return;
  const RectTransform* rt = o.getComponent<RectTransform>();
  // A plain object inside a canvas passes its parent's rectangle on.
  Rect r = rt ? rt->layout(parent) : parent;
  if (const CanvasGroup* g = o.getComponent<CanvasGroup>()) {
    // `in` is this call's own copy, so changes reach the children but not the siblings. Alphas
    // multiply (0.5 inside 0.5 gives 0.25), and a flag turned off stays off further down.
    in.alpha *= clamp01(g->alpha);
    in.interactable = in.interactable && g->interactable;
    in.blocks = in.blocks && g->blocksRaycasts;
  }
  const Rect window = scaler_.toWindow(r);
  if (rt) nodes_.push_back({&o, r, window, in.alpha, in.interactable, in.blocks, in.clipped, in.clip});
  // The viewport itself draws whole; what lies under it is cut to it.
  if (isViewport(o)) {
    // A viewport inside another shows only where both overlap.
    in.clip = in.clipped ? intersect(in.clip, window) : window;
    in.clipped = true;
  }
  for (Transform* c : o.transform().children()) visit(c->gameObject(), r, in);
}

}  // namespace ql
