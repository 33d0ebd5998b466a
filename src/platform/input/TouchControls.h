#pragma once
// The on-screen controls of a touch screen, kept as plain widget records that the renderer
// draws: a movement stick that appears where the left thumb lands, a look area over the right
// half, and buttons. Rectangles are laid out against a 1920x1080 reference, each pinned to a
// corner of the window so that wide and narrow phones keep the buttons under the thumbs.
// A finger belongs to whatever it first touched: a finger that starts on a button holds that
// button until it lifts and never turns the view.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputNames.h"

namespace ql {

struct TouchRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

enum class TouchAnchor : std::uint8_t { TopLeft, Top, TopRight, BottomLeft, Bottom, BottomRight };

struct TouchButtonWidget {
  InputButton button = InputButton::Fire;
  TouchAnchor anchor = TouchAnchor::BottomRight;
  TouchRect reference;  // in the 1920x1080 reference frame
  TouchRect screen;     // window pixels after layout
  bool pressed = false;
  std::int64_t finger = 0;  // raw id of the finger holding it, while pressed
};

struct TouchStickWidget {
  Vec2 referenceRest{260, 820};  // where it is drawn while no thumb holds it (bottom-left pinned)
  float referenceRadius = 140;   // knob travel in reference pixels
  float deadZone = 0.08f;        // fraction of the travel that reads as 0
  // After layout / while held, in window pixels:
  Vec2 rest;
  float radius = 0;
  bool active = false;
  Vec2 center;  // where the thumb landed
  Vec2 knob;    // the thumb, kept within `radius` of `center`
  Vec2 value;   // -1..1, x right, y up
  std::int64_t finger = 0;
};

struct TouchLookArea {
  TouchRect screen;  // right half of the window
  bool active = false;
  Vec2 last;  // the look finger's last position, window pixels
  std::int64_t finger = 0;
};

class TouchControls {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  enum class Target : std::uint8_t { None, Button, Stick, Look };

  TouchControls();

  // Places every widget for a window of this size in pixels (sizes below 1 are taken as 1).
  void layout(int width, int height);
  float scale() const { return scale_; }

  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

  // Finger routing in window pixels; raw ids as the backend gives them.
  Target fingerDown(std::int64_t finger, Vec2 pos);
  void fingerMove(std::int64_t finger, Vec2 pos);
  void fingerUp(std::int64_t finger);
  void releaseAll();

  bool pressed(InputButton b) const;
  Vec2 stickValue() const { return stick_.value; }
  // Look-finger travel since the last call, in reference pixels (screen directions, y down).
  Vec2 takeLookDelta();

  std::span<const TouchButtonWidget> buttons() const { return buttons_; }
  const TouchStickWidget& stick() const { return stick_; }
  const TouchLookArea& lookArea() const { return look_; }
  // Moves one button (reference frame); false if the layout has no such button.
  bool placeButton(InputButton b, TouchAnchor anchor, TouchRect reference);

 private:
  void updateStick(Vec2 pos);

  std::vector<TouchButtonWidget> buttons_;
  TouchStickWidget stick_;
  TouchLookArea look_;
  Vec2 lookDelta_;
  float width_ = kReferenceWidth, height_ = kReferenceHeight, scale_ = 1;
  bool enabled_ = false;
};

}  // namespace ql
