/*
 * Registers the component with the InputFrame when enabled and copies the touch layer's axes and
 * buttons into plain fields on each refresh. Press fields come from down(), hold fields from
 * held(). InputFrame skips a disabled component, so its fields keep their last values until it is
 * enabled again.
 */
#include "platform/kit/InputState.h"

#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"

namespace ql {

void InputState::OnEnable() { InputFrame::of(engine()).add(*this); }

void InputState::refresh(const TouchInput& in) {
  // Press fields are kept too, so whoever drives them by hand must also clear them.
  if (manualInput) return;
  moveX = in.axis(InputAxis::Horizontal);
  moveY = in.axis(InputAxis::Vertical);
  lookX = in.axis(InputAxis::MouseX);
  lookY = in.axis(InputAxis::MouseY);
  scrollWheel = in.axis(InputAxis::MouseScrollWheel);
  fireHold = in.held(InputButton::Fire);
  firePress = in.down(InputButton::Fire);
  zoomHold = in.held(InputButton::Aim);
  reloadPress = in.down(InputButton::Reload);
  jumpPress = in.down(InputButton::Jump);
  jumpHold = in.held(InputButton::Jump);
  crouchPress = in.down(InputButton::Crouch);
  pronePress = in.down(InputButton::Prone);
  sprintHold = in.held(InputButton::Sprint);
  leanLeftHold = in.held(InputButton::LeanLeft);
  leanRightHold = in.held(InputButton::LeanRight);
  grenadePress = in.down(InputButton::Grenade);
  grenadeHold = in.held(InputButton::Grenade);
  meleePress = false;  // no melee weapon in this game's loadout
  usePress = in.down(InputButton::Use);
  toggleCameraDown = in.down(InputButton::CameraToggle);
  toggleCameraHold = in.held(InputButton::CameraToggle);
  selectNextPress = in.down(InputButton::WeaponNext);
  selectPrevPress = in.down(InputButton::WeaponPrevious);
  // Reset first, so the number lasts one refresh. The loop does not stop at a match: with 2 and 5
  // both down, 5 wins.
  selectWeaponPress = 0;
  for (int n = 1; n <= 9; ++n)
    if (auto b = weaponButton(n); b && in.down(*b)) selectWeaponPress = n;
}

QL_REFLECT(InputState) { t.field("manualInput", &InputState::manualInput); }

}  // namespace ql
