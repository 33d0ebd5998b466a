/*
 * Maps physical inputs to game buttons and movement steps through fixed switches, with no state
 * between calls. An input without a binding gives nullopt, or a zero step for movement, so callers
 * can pass in whatever arrives. The same input may have a second meaning through submits(), which
 * is asked separately from the button lookups.
 */
#include "platform/input/InputBindings.h"

namespace ql {

std::optional<InputButton> buttonForKey(Key k) {
  switch (k) {
    case Key::R:
      return InputButton::Reload;
    case Key::G:
      return InputButton::Grenade;
    case Key::Space:
      return InputButton::Jump;
    case Key::C:
      return InputButton::Crouch;
    case Key::Z:
      return InputButton::Prone;
    // Both shifts give the same button, so a caller that tracks holding must cope with one being
    // released while the other is still down.
    case Key::LeftShift:
    case Key::RightShift:
      return InputButton::Sprint;
    case Key::Q:
      return InputButton::LeanLeft;
    case Key::E:
      return InputButton::LeanRight;
    case Key::F:
      return InputButton::Use;
    case Key::V:
      return InputButton::CameraToggle;
    case Key::H:
      return InputButton::HealthKit;
    case Key::Escape:
      return InputButton::Pause;
    case Key::Num1:
      return InputButton::Weapon1;
    case Key::Num2:
      return InputButton::Weapon2;
    case Key::Num3:
      return InputButton::Weapon3;
    case Key::Num4:
      return InputButton::Weapon4;
    case Key::Num5:
      return InputButton::Weapon5;
    case Key::Num6:
      return InputButton::Weapon6;
    case Key::Num7:
      return InputButton::Weapon7;
    case Key::Num8:
      return InputButton::Weapon8;
    case Key::Num9:
      return InputButton::Weapon9;
    default:
      return std::nullopt;
  }
}

std::optional<InputButton> buttonForMouse(MouseButton b) {
  switch (b) {
    case MouseButton::Left:
      return InputButton::Fire;
    case MouseButton::Right:
      return InputButton::Aim;
    case MouseButton::Middle:
      return InputButton::CameraToggle;
    default:
      return std::nullopt;
  }
}

// No controller button gives Fire or Aim here. The triggers arrive as PadAxis values, not as
// PadButton presses, so they never reach this switch.
std::optional<InputButton> buttonForPad(PadButton b) {
  switch (b) {
    case PadButton::South:
      return InputButton::Jump;
    case PadButton::East:
      return InputButton::Crouch;
    case PadButton::West:
      return InputButton::Reload;
    case PadButton::North:
      return InputButton::WeaponNext;
    case PadButton::Back:
      return InputButton::WeaponPrevious;
    case PadButton::Start:
      return InputButton::Pause;
    case PadButton::LeftStick:
      return InputButton::Sprint;
    case PadButton::RightStick:
      return InputButton::CameraToggle;
    case PadButton::LeftShoulder:
      return InputButton::Grenade;
    case PadButton::RightShoulder:
      return InputButton::Use;
    case PadButton::DpadUp:
      return InputButton::HealthKit;
    case PadButton::DpadDown:
      return InputButton::Prone;
    case PadButton::DpadLeft:
      return InputButton::LeanLeft;
    case PadButton::DpadRight:
      return InputButton::LeanRight;
    default:
      return std::nullopt;  // Guide belongs to the system
  }
}

// Space also yields Jump from buttonForKey, while Enter has no game button at all, so a caller has
// to ask both functions to get the full meaning of a key.
bool submits(Key k) { return k == Key::Enter || k == Key::Space; }

bool submits(PadButton b) { return b == PadButton::South; }

// Each key gives only its own step, with up as positive y, the opposite of the controller stick's
// sign. Added together, W and S cancel to (0, 0), while W and D make (1, 1), which is not scaled
// to unit length here.
KeyMove moveForKey(Key k) {
  switch (k) {
    case Key::W:
    case Key::Up:
      return {0, 1};
    case Key::S:
    case Key::Down:
      return {0, -1};
    case Key::D:
    case Key::Right:
      return {1, 0};
    case Key::A:
    case Key::Left:
      return {-1, 0};
    default:
      return {};
  }
}

}  // namespace ql
