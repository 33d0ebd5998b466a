/*
 * Runs a wrapping row of buttons under a sliding panel. InitScrollRect collects the buttons and
 * measures their spacing. Update then compares each button with the centre, shifts the far ones by
 * a whole row length and, outside a drag, eases the panel towards the nearest one. Update stays
 * idle until InitScrollRect has succeeded, because it needs both offset lists to match the button
 * list in size.
 */
#include "game/arsenal/ScrollRect_Control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/arsenal/Gun.h"
#include "game/arsenal/Guns.h"
#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ql {

namespace {

const Rect kCanvas{0, 0, 1920, 1080};

// Objects without a rectangle pass their parent's through; the top of the tree is the canvas.
Rect canvasRect(const GameObject& g) {
  // Recurses to the root first, then lays out each rectangle inside its parent's on the way back.
  const GameObject* p = g.parent();
  Rect parent = p ? canvasRect(*p) : kCanvas;
  const RectTransform* rt = g.getComponent<RectTransform>();
  return rt ? rt->layout(parent) : parent;
}

RectTransform* rectOf(const Ref<Button>& b) {
  Button* button = b.get();
  return button ? button->gameObject().getComponent<RectTransform>() : nullptr;
}

}  // namespace

float ScrollRect_Control::canvasX(const GameObject& widget) {
  Rect r = canvasRect(widget);
  const RectTransform* rt = widget.getComponent<RectTransform>();
  return r.x + r.w * (rt ? rt->pivot.x : 0.5f);
}

void ScrollRect_Control::InitScrollRect() {
  logLine("_startButton: " + std::to_string(_startButton));
  _gunsInScrollRect = Ref<Guns>(getComponent<Guns>());
  // Cleared before the search, so a failed start leaves Update with nothing to move.
  _buttons.clear();
  Guns* guns = _gunsInScrollRect.get();
  std::vector<Ref<Button>> found;
  for (int i = 0; guns && i < kButtons; ++i) {
    Gun* g = guns->gun(i);
    Button* b = g ? g->gameObject().getComponent<Button>() : nullptr;
    // Stops at the first gap instead of skipping it, so index i in the row stays gun i.
    if (!b || !b->gameObject().getComponent<RectTransform>()) break;
    found.emplace_back(b);
  }
  // Without all 14 buttons the row cannot wrap; it then stays where the scene put it.
  if (found.size() != static_cast<size_t>(kButtons)) {
    logLine("ScrollRect_Control: the row needs the buttons of guns 0 to 13; found " +
            std::to_string(found.size()));
    _distance.clear();
    _disReposition.clear();
    return;
  }
  _buttons = std::move(found);
  _distance.assign(_buttons.size(), 0.0f);
  _disReposition.assign(_buttons.size(), 0.0f);
  float x0 = rectOf(_buttons[0])->anchoredPosition.x, x1 = rectOf(_buttons[1])->anchoredPosition.x;
  // Only the first two buttons are measured, so the row must be evenly spaced. The fraction is cut
  // off: 300.7 becomes 300.
  _btnDistance = static_cast<int>(std::fabs(x1 - x0));
  // Start button 0 puts the panel at 300, button 1 at 0 and button 2 at -300.
  if (RectTransform* panel = _panel.get())
    panel->anchoredPosition = {kStartStep - kStartStep * static_cast<float>(_startButton), 0.0f};
}

void ScrollRect_Control::Update() {
  RectTransform* center = _center.get();
  if (!center || _buttons.empty() || _distance.size() != _buttons.size() ||
      _disReposition.size() != _buttons.size())
    return;
  const float centerX = canvasX(center->gameObject());
  // One full row length, so a shifted button keeps the spacing: 14 buttons 300 apart give 4200.
  const float jump = static_cast<float>(_buttons.size()) * static_cast<float>(_btnDistance);
  float best = INFINITY;
  int bestIndex = -1;
  for (size_t i = 0; i < _buttons.size(); ++i) {
    RectTransform* rt = rectOf(_buttons[i]);
    if (!rt) continue;
    // Measured before the shift below, so a button moved in this frame still competes with its old
    // distance.
    _disReposition[i] = centerX - canvasX(rt->gameObject());
    _distance[i] = std::fabs(_disReposition[i]);
    if (_disReposition[i] > kWrapDistance) {
      rt->anchoredPosition.x += jump;
    } else if (_disReposition[i] < -kWrapDistance) {
      rt->anchoredPosition.x -= jump;
    }
    // Ties go to the later button.
    if (_distance[i] <= best) {
      best = _distance[i];
      bestIndex = static_cast<int>(i);
    }
  }
  // No button has a live rectangle; the previous _minBtnNum stays.
  if (bestIndex < 0) return;
  _minBtnNum = bestIndex;
  if (!_dragging) {
    RectTransform* target = rectOf(_buttons[static_cast<size_t>(_minBtnNum)]);
    // The panel must cancel the button's own offset: a button at 600 needs the panel at -600.
    if (target) LerpToBtn(-target->anchoredPosition.x);
  }
}

void ScrollRect_Control::LerpToBtn(float pos) {
  RectTransform* panel = _panel.get();
  if (!panel) return;
  // Covers a share of the remaining gap, 4% at a 0.02 s frame. The cap stops frames longer than
  // half a second from overshooting.
  float t = std::min(1.0f, 2.0f * time().deltaTime);
  panel->anchoredPosition.x += (pos - panel->anchoredPosition.x) * t;
}

// Dragging suspends only the glide; Update goes on shifting far buttons.
void ScrollRect_Control::StartDrag() { _dragging = true; }
void ScrollRect_Control::EndDrag() { _dragging = false; }
void ScrollRect_Control::ButtonClicked(int) {}

QL_REFLECT(ScrollRect_Control) {
  t.field("_gunsInScrollRect", &ScrollRect_Control::_gunsInScrollRect);
  t.field("_panel", &ScrollRect_Control::_panel);
  t.field("_buttons", &ScrollRect_Control::_buttons);
  t.field("_center", &ScrollRect_Control::_center);
  t.field("_startButton", &ScrollRect_Control::_startButton);
  t.field("_dragging", &ScrollRect_Control::_dragging);
  t.field("_btnDistance", &ScrollRect_Control::_btnDistance);
  t.field("_minBtnNum", &ScrollRect_Control::_minBtnNum);
  t.method("InitScrollRect", &ScrollRect_Control::InitScrollRect);
  t.method("StartDrag", &ScrollRect_Control::StartDrag);
  t.method("EndDrag", &ScrollRect_Control::EndDrag);
  t.method("ButtonClicked", &ScrollRect_Control::ButtonClicked);
  t.method("LerpToBtn", &ScrollRect_Control::LerpToBtn);
}

}  // namespace ql
