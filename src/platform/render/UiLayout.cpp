/*
 * Flattens the live widget tree into a list of nodes with rectangles in canvas and window units.
 * Each walk starts at a RectTransform whose parent has none and passes the rectangle and
 * CanvasGroup state down. Parents are listed before their children, so drawing runs forwards
 * through the list and hit testing backwards.
 */
#include "platform/render/UiLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace ql {

CanvasScaler CanvasScaler::forWindow(int width, int height) {
  CanvasScaler s;
  s.windowWidth = std::max(1, width);
  s.windowHeight = std::max(1, height);
  // The smaller ratio lets the whole reference area fit; the canvas then grows along the other
  // axis to fill the window.
  s.scale = std::min(s.windowWidth / kReferenceWidth, s.windowHeight / kReferenceHeight);
  s.canvasWidth = s.windowWidth / s.scale;
  s.canvasHeight = s.windowHeight / s.scale;
  return s;
}

Rect CanvasScaler::toWindow(const Rect& c) const {
  // Canvas y runs up and window y down, so the top edge is flipped: at scale 2 and canvas height
  // 100, y 10 with h 20 lands at 140.
  return {c.x * scale, (canvasHeight - (c.y + c.h)) * scale, c.w * scale, c.h * scale};
}

Vec2 CanvasScaler::toCanvas(Vec2 w) const { return {w.x / scale, canvasHeight - w.y / scale}; }

void UiLayout::build(const Engine& engine, const CanvasScaler& scaler) {
  nodes_.clear();
  scaler_ = scaler;
  const Rect screen{0, 0, scaler.canvasWidth, scaler.canvasHeight};
  for (const auto& o : engine.objects()) {
    if (!o->live() || o->destroyPending() || !o->activeInHierarchy()) continue;
    if (!o->getComponent<RectTransform>()) continue;
    GameObject* p = o->parent();
    if (p && p->getComponent<RectTransform>()) continue;
    // The root's own rectangle is the screen, whatever its fields say.
    UiNode root;
    root.object = o.get();
    root.canvasRect = screen;
    root.windowRect = scaler.toWindow(screen);
    float alpha = 1;
    bool interactable = true, blocks = true;
    if (const CanvasGroup* g = o->getComponent<CanvasGroup>()) {
      alpha = clamp01(g->alpha);
      interactable = g->interactable;
      blocks = g->blocksRaycasts;
    }
    root.alpha = alpha;
    root.interactable = interactable;
    root.blocksRaycasts = blocks;
    nodes_.push_back(root);
    for (Transform* c : o->transform().children())
      visit(c->gameObject(), screen, alpha, interactable, blocks);
  }
}

void UiLayout::visit(GameObject& o, const Rect& parent, float alpha, bool interactable, bool blocks) {
  if (!o.activeSelf() || o.destroyPending()) return;
  const RectTransform* rt = o.getComponent<RectTransform>();
  // A plain object inside a canvas passes its parent's rectangle on.
  Rect r = rt ? rt->layout(parent) : parent;
  if (const CanvasGroup* g = o.getComponent<CanvasGroup>()) {
    // Groups multiply, so 0.5 inside 0.5 gives 0.25, and a child cannot undo an ancestor's
    // switched-off flag.
    alpha *= clamp01(g->alpha);
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksRaycasts;
  }
  if (rt) nodes_.push_back({&o, r, scaler_.toWindow(r), alpha, interactable, blocks});
  for (Transform* c : o.transform().children()) visit(c->gameObject(), r, alpha, interactable, blocks);
}

}  // namespace ql
