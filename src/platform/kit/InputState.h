#pragma once
// The frame's input as the player's components read it, filled from the touch-input layer at the
// start of every frame. With `manualInput` set nothing is overwritten: tests, cutscenes and the
// bot's scripted moves set the fields themselves.
#include "platform/core/Component.h"

namespace ql {

class TouchInput;

class InputState : public Component {
 public:
  bool manualInput = false;

  float moveX = 0, moveY = 0;  // "Horizontal", "Vertical", -1..1
  float lookX = 0, lookY = 0;  // "Mouse X", "Mouse Y"
  float scrollWheel = 0;       // "Mouse Scroll Wheel"
  bool fireHold = false, firePress = false;
  bool zoomHold = false;  // aim down the sights
  bool reloadPress = false;
  bool jumpPress = false, jumpHold = false;
  bool crouchPress = false, pronePress = false;
  bool sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;
  bool grenadePress = false, grenadeHold = false;
  bool meleePress = false;
  bool usePress = false;
  bool toggleCameraDown = false, toggleCameraHold = false;
  bool selectNextPress = false, selectPrevPress = false;
  int selectWeaponPress = 0;  // 1..9 on the frame a number is pressed, else 0

  void OnEnable() override;
  void refresh(const TouchInput& in);
};

}  // namespace ql
