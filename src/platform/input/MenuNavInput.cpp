/*
 * Turns raw events into menu moves. Key and button presses map directly and releases are ignored,
 * while the left stick goes through a latch for each axis, so holding it out gives one move
 * instead of a stream.
 */
#include "platform/input/MenuNavInput.h"

#include <cmath>

namespace ql {

namespace {

std::optional<MenuNav> forKey(Key k) {
  switch (k) {
    case Key::Up:
      return MenuNav::Up;
    case Key::Down:
      return MenuNav::Down;
    case Key::Left:
      return MenuNav::Left;
    case Key::Right:
      return MenuNav::Right;
    case Key::Enter:
    case Key::Space:
      return MenuNav::Press;
    case Key::Escape:
      return MenuNav::Back;
    default:
      return std::nullopt;
  }
}

std::optional<MenuNav> forPad(PadButton b) {
  switch (b) {
    case PadButton::DpadUp:
      return MenuNav::Up;
    case PadButton::DpadDown:
      return MenuNav::Down;
    case PadButton::DpadLeft:
      return MenuNav::Left;
    case PadButton::DpadRight:
      return MenuNav::Right;
    case PadButton::South:
      return MenuNav::Press;
    case PadButton::East:
      return MenuNav::Back;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<MenuNav> MenuNavInput::translate(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::KeyDown) return forKey(e.key);
  if (e.kind == K::PadDown) return forPad(e.padButton);
  // A controller that vanishes while pushed sends no return to the middle, so the latches are
  // cleared here.
  if (e.kind == K::PadRemoved) pushedX_ = pushedY_ = false;
  if (e.kind != K::PadAxisMotion || (e.padAxis != PadAxis::LeftX && e.padAxis != PadAxis::LeftY))
    return std::nullopt;
  const bool x = e.padAxis == PadAxis::LeftX;
  bool& pushed = x ? pushedX_ : pushedY_;
  // A NaN or infinite reading counts as a centred stick, which also releases the latch.
  const float v = std::isfinite(e.value) ? e.value : 0.0f;
  // Release is tested before push. Readings of 0.6, 0.4, 0.6, 0.2, 0.6 move on the first and the
  // last only: 0.4 is not inside kRelease, so the second 0.6 is still latched.
  if (std::fabs(v) < kRelease) pushed = false;
  if (pushed || std::fabs(v) <= kPush) return std::nullopt;
  pushed = true;
  // Sticks report y downwards, as the window does.
  if (x) return v > 0 ? MenuNav::Right : MenuNav::Left;
  return v > 0 ? MenuNav::Down : MenuNav::Up;
}

}  // namespace ql
