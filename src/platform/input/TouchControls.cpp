/*
 * Gives each finger to at most one on-screen widget and turns it into button states, a stick value
 * and look travel. Widgets are defined in the reference frame, and layout() converts them to
 * window pixels; it must run again after a change of window size or reference rectangle, because
 * hit tests use only the pixel results. Once fingerDown() has assigned a finger, moves and lifts
 * find its widget by finger id, not by position. The stick value is a current state, while look
 * travel adds up until takeLookDelta() collects it.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>

namespace ql {

namespace {
struct DefaultButton {
  InputButton button;
  TouchAnchor anchor;
  TouchRect rect;
};

// Right thumb cluster around fire; camera and pause out of the way at the top right; grenade and
// health kit under the level HUD's own buttons for them, which take the tap first.
constexpr DefaultButton kDefaultLayout[] = {
    {InputButton::Fire, TouchAnchor::BottomRight, {1600, 720, 240, 240}},
    {InputButton::Aim, TouchAnchor::BottomRight, {1380, 860, 150, 150}},
    {InputButton::Jump, TouchAnchor::BottomRight, {1410, 660, 150, 150}},
    {InputButton::Crouch, TouchAnchor::BottomRight, {1640, 540, 130, 130}},
    {InputButton::Reload, TouchAnchor::BottomRight, {1790, 540, 110, 110}},
    {InputButton::Grenade, TouchAnchor::BottomRight, {1040, 880, 130, 130}},
    {InputButton::HealthKit, TouchAnchor::BottomRight, {1220, 880, 130, 130}},
    {InputButton::WeaponNext, TouchAnchor::BottomRight, {1700, 390, 180, 110}},
    {InputButton::CameraToggle, TouchAnchor::TopRight, {1660, 40, 110, 110}},
    {InputButton::Pause, TouchAnchor::TopRight, {1790, 40, 110, 110}},
};

Vec2 anchorPoint(TouchAnchor a, float w, float h) {
  switch (a) {
    case TouchAnchor::TopLeft:
      return {0, 0};
    case TouchAnchor::Top:
      return {w * 0.5f, 0};
    case TouchAnchor::TopRight:
      return {w, 0};
    case TouchAnchor::BottomLeft:
      return {0, h};
    case TouchAnchor::Bottom:
      return {w * 0.5f, h};
    case TouchAnchor::BottomRight:
      return {w, h};
  }
  return {0, 0};
}

// Reference point -> window point, keeping its offset from the anchor corner, scaled.
Vec2 place(Vec2 ref, TouchAnchor a, float w, float h, float s) {
  // In a 2400x1080 window the scale is 1. Fire at (1600, 720) lies (-320, -360) from the reference
  // corner (1920, 1080), so it lands at (2080, 720), still 320 pixels from the right edge.
  Vec2 refCorner = anchorPoint(a, TouchControls::kReferenceWidth, TouchControls::kReferenceHeight);
  return anchorPoint(a, w, h) + (ref - refCorner) * s;
}
}  // namespace

TouchControls::TouchControls() {
  for (const DefaultButton& d : kDefaultLayout) {
    TouchButtonWidget w;
    w.button = d.button;
    w.anchor = d.anchor;
    w.reference = d.rect;
    buttons_.push_back(w);
  }
  layout(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight));
}

void TouchControls::layout(int width, int height) {
  width_ = static_cast<float>(std::max(width, 1));
  height_ = static_cast<float>(std::max(height, 1));
  // Fit the reference frame inside the window so no button grows past a short side.
  scale_ = std::min(width_ / kReferenceWidth, height_ / kReferenceHeight);
  for (TouchButtonWidget& b : buttons_) {
    Vec2 p = place({b.reference.x, b.reference.y}, b.anchor, width_, height_, scale_);
    b.screen = {p.x, p.y, b.reference.w * scale_, b.reference.h * scale_};
  }
  stick_.rest = place(stick_.referenceRest, TouchAnchor::BottomLeft, width_, height_, scale_);
  stick_.radius = stick_.referenceRadius * scale_;
  // fingerDown() tests the same half-width split itself rather than reading this rectangle, so the
  // two must stay in step.
  look_.screen = {width_ * 0.5f, 0, width_ * 0.5f, height_};
}

void TouchControls::setEnabled(bool on) {
  // Releasing before switching off keeps a held widget from staying pressed after the controls are
  // gone.
  if (!on) releaseAll();
  enabled_ = on;
}

// Buttons are tested first, in list order, so one placed over either half wins over the stick or
// look area beneath it. A finger that gets None has no owner, and its later moves do nothing.
TouchControls::Target TouchControls::fingerDown(std::int64_t finger, Vec2 pos) {
  if (!enabled_) return Target::None;
  for (TouchButtonWidget& b : buttons_) {
    if (!b.screen.contains(pos)) continue;
    if (b.pressed) return Target::None;  // another finger holds it already
    b.pressed = true;
    b.finger = finger;
    return Target::Button;
  }
  if (pos.x < width_ * 0.5f) {
    if (stick_.active) return Target::None;
    stick_.active = true;
    stick_.finger = finger;
    stick_.center = pos;
    // The center was just set to this point, so the first value is 0 and movement starts only as
    // the thumb travels.
    updateStick(pos);
    return Target::Stick;
  }
  if (look_.active) return Target::None;
  look_.active = true;
  look_.finger = finger;
  look_.last = pos;
  return Target::Look;
}

void TouchControls::updateStick(Vec2 pos) {
  Vec2 offset = pos - stick_.center;
  float len = offset.length();
  float r = std::max(stick_.radius, 1e-3f);
  if (len > r) offset = offset * (r / len);
  stick_.knob = stick_.center + offset;
  Vec2 v{offset.x / r, -offset.y / r};
  float mag = v.length();
  float dz = clampf(stick_.deadZone, 0.0f, 0.95f);
  if (mag <= dz) {
    stick_.value = {};
  } else {
    // Rescale past the dead zone so the stick still reaches full speed at the rim.
    float m = std::min((mag - dz) / (1.0f - dz), 1.0f);
    // Here mag exceeds dz, so the division cannot be by zero. With a dead zone of 0.08, a thumb at
    // 0.54 of the radius gives (0.54 - 0.08) / 0.92 = 0.5 in the same direction.
    stick_.value = v * (m / mag);
  }
}

void TouchControls::fingerMove(std::int64_t finger, Vec2 pos) {
  if (stick_.active && stick_.finger == finger) {
    updateStick(pos);
  } else if (look_.active && look_.finger == finger) {
    // Dividing by the scale makes turning independent of window size: at scale 0.5, 10 window
    // pixels count as 20 reference pixels.
    lookDelta_ += (pos - look_.last) / std::max(scale_, 1e-6f);
    look_.last = pos;
  }
}

void TouchControls::fingerUp(std::int64_t finger) {
  for (TouchButtonWidget& b : buttons_)
    if (b.pressed && b.finger == finger) b.pressed = false;
  if (stick_.active && stick_.finger == finger) {
    stick_.active = false;
    stick_.value = {};
  }
  // The travel gathered so far stays in lookDelta_, so a quick swipe that ends before the next
  // read still turns the view.
  if (look_.active && look_.finger == finger) look_.active = false;
}

void TouchControls::releaseAll() {
  for (TouchButtonWidget& b : buttons_) b.pressed = false;
  stick_.active = false;
  stick_.value = {};
  look_.active = false;
  lookDelta_ = {};
}

bool TouchControls::pressed(InputButton b) const {
  for (const TouchButtonWidget& w : buttons_)
    if (w.button == b && w.pressed) return true;
  return false;
}

Vec2 TouchControls::takeLookDelta() {
  Vec2 d = lookDelta_;
  lookDelta_ = {};
  return d;
}

bool TouchControls::placeButton(InputButton b, TouchAnchor anchor, TouchRect reference) {
  for (TouchButtonWidget& w : buttons_) {
    if (w.button != b) continue;
    w.anchor = anchor;
    w.reference = reference;
    layout(static_cast<int>(width_), static_cast<int>(height_));
    return true;
  }
  return false;
}

}  // namespace ql
