#pragma once
// Places and turns the player's camera every frame, after the kit has moved the player. It sits on
// the main camera (the camera-angle node) whose parent carries the look rig. First person follows
// the body with a smoothed lag and adds lean, stance, head bob, strafe and look roll; third person
// is an over-the-shoulder orbit with zoom and collision pull-in that glides back into first person
// on a tap of the camera-toggle input. A landing dip runs in both and is passed to the weapon.
#include "platform/core/Component.h"

namespace ql {

class AimSights;
class Animator;
class CameraAnimRig;
class InputState;
class LookControl;
class PlayerModel;
class PlayerVitals;
class PlayerWalker;
class WeaponSet;
class WeaponSway;
class WeaponUnit;
class WorldOrigin;

class CameraControl : public Component {
 public:
  // References, filled when the component first runs (playerObj and PlayerCharacterComponent
  // come from the scene).
  Ref<GameObject> playerObj;
  Ref<PlayerVitals> FPSPlayerComponent;
  Ref<GameObject> weaponObj;
  Ref<LookControl> MouseLookComponent;
  Ref<WeaponSway> GunSwayComponent;
  Ref<PlayerWalker> FPSWalkerComponent;
  Ref<AimSights> IronsightsComponent;
  Ref<CameraAnimRig> CamAndWeapAnimsComponent;
  Ref<WeaponSet> PlayerWeaponsComponent;
  Ref<InputState> InputComponent;
  Ref<WorldOrigin> WorldRecenterComponent;
  Ref<Animator> AnimatorComponent;
  Ref<WeaponUnit> CurrentWeaponBehaviorComponent;
  Ref<PlayerModel> PlayerCharacterComponent;

  // Settings.
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  float landTime = 0.35f;                           // s
  float landAmt = 1.0f;                             // dip per second
  float camSmoothSpeed = 0.075f;                    // s of follow lag while the player stands free
  float minZoom = 1.45f, maxZoom = 10.0f;           // m
  float verticalMin = -25.0f, verticalMax = 85.0f;  // third-person pitch, degrees
  float sphereSizeTpCol = 0.3f;                     // m
  float rayTestPadding = -0.5f;                     // m
  float fpZoomHeadHeight = 1.27f;                   // m
  float tpModeSwitchZoomDist = 0.65f;               // m
  Vec2 offset{0.5f, 0.6f};                          // shoulder offset: x sideways, y up (m)
  int clipMask = -1;                                // layers the collision sphere tests
  bool constantLooking = false;

  // State.
  Vec3 CameraAnglesAnim{};
  Quat tempCamAngles{};
  float deltaAmt = 0;
  float returnSpeedAmt = 4.0f;
  bool landState = false;
  float landStartTime = -16;
  float landValue = 0;
  float gunDown = 0;
  bool thirdPersonActive = false;
  bool tpState = false;
  float tpPressTime = 0;
  bool tpPressState = true;
  bool rotating = false, idleRotating = false, rotated = false, angleState = false;
  bool tpSwitching = false;
  bool tpScopeState = false;
  bool zoomState = false;
  float previousZoomDist = 0;
  float zoomDistance = 0, smoothedDistance = 0, targetDistance = 0, currentDistance = 0;
  float distanceVelocity = 0;
  Vec3 dampVel{};
  float dampOrg = 0, dampVelocity = 0;
  float lerpSpeedAmt = 0;
  Vec3 targetPos{1, 1, 1}, tempLerpPos{1, 1, 1};
  Vec3 targetPos2{}, camPos{}, direction{};
  Quat camRotation{};
  Vec2 offsetAmt{};
  float horizontal = 0, vertical = 0;
  float stancePos = 0, stancePosAmt = 0;
  float rollAmt = 0, lookRollAmt = 0;
  bool hit = false;  // the last line-of-sight test pulled the camera in

  // Written by others.
  float movingTime = 0;  // game time of the player's last forced move
  bool viewUnderwater = false;

  void Start() override;
  void LateUpdate() override;

  // angle modulo 360 keeping the dividend's sign, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // How far the third-person camera must come in (<= 0) so a sphere along `dir` from `target`
  // stays clear of the scene.
  float AdjustLineOfSight(Vec3 target, Vec3 dir);

  Transform* myTransform() const;
  Transform* playerObjTransform() const;
  Transform* mainCameraTransform() const;

 private:
  void thirdPersonToggle(float now, float dt);
  void scopeInThirdPerson(float now);
  void followTarget(float now, float dt, float sdt);
  void thirdPersonFrame(float now, float dt, float sdt);
  void enterThirdPerson(float now);
  void thirdPersonDistance(float now, float dt, float sdt);
  void placeThirdPersonCamera(float now);
  void firstPersonFrame(float now, float dt);
  void landingDip(float now, float dt);
  void applyLookSettings();
  bool aiming() const;

  Ref<GameObject> mainCamera_;
};

}  // namespace ql
