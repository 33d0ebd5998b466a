/*
 * Places the player's camera each LateUpdate. The view mode is settled first, followTarget then
 * computes a smoothed camPos, and the third- or first-person step positions the camera from it.
 * thirdPersonActive is the mode wanted now, while tpState records the mode last set up; when they
 * differ, one frame carries yaw and pitch across so the view does not jump. Start has to find the
 * vitals, walker, input and look control, because the per-frame steps use them without checking.
 */
#include "game/camera/CameraControl.h"

#include <cmath>

#include "game/progress/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/AimSights.h"
#include "platform/kit/CameraAnimRig.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/PlayerModel.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/kit/WorldOrigin.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

namespace {

// Damps each axis on its own. The velocity carries over between frames, so a caller must pass the
// same vector each time.
Vec3 smoothDamp3(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

Vec2 lerp2(Vec2 a, Vec2 b, float t) { return {lerpf(a.x, b.x, t), lerpf(a.y, b.y, t)}; }

}  // namespace

// fmod keeps the sign, so 725 becomes 5 and -370 becomes -10. The limits apply after that: 350
// with a maximum of 80 gives 80, not -10. A non-finite angle counts as 0.
float CameraControl::ClampAngle(float angle, float min, float max) {
  if (!std::isfinite(angle)) angle = 0;
  return clampf(std::fmod(angle, 360.0f), min, max);
}

Transform* CameraControl::myTransform() const { return &transform(); }

Transform* CameraControl::playerObjTransform() const {
  GameObject* p = playerObj.get();
  return p ? &p->transform() : nullptr;
}

// Falls back to this object's transform when no camera object is held, so callers can dereference
// the result.
Transform* CameraControl::mainCameraTransform() const {
  GameObject* c = mainCamera_.get();
  return c ? &c->transform() : &transform();
}

void CameraControl::Start() {
  if (!playerObj) {
    if (auto* v = getComponentInParent<PlayerVitals>())
      playerObj = &v->gameObject();
    else if (PlayerVitals* pv = PlayerVitals::instance.get())
      playerObj = &pv->gameObject();
  }
  if (GameObject* p = playerObj.get()) {
    FPSPlayerComponent = p->getComponent<PlayerVitals>();
    FPSWalkerComponent = p->getComponent<PlayerWalker>();
    IronsightsComponent = p->getComponent<AimSights>();
    InputComponent = p->getComponent<InputState>();
    WorldRecenterComponent = p->getComponent<WorldOrigin>();
  }
  // The weapon object is known only through the vitals, so this must follow the lookup above.
  if (PlayerVitals* v = FPSPlayerComponent.get()) weaponObj = v->weaponObj;
  if (GameObject* w = weaponObj.get()) {
    GunSwayComponent = w->getComponent<WeaponSway>();
    PlayerWeaponsComponent = w->getComponent<WeaponSet>();
  }
  if (Transform* par = transform().parent()) {
    MouseLookComponent = par->gameObject().getComponent<LookControl>();
    CamAndWeapAnimsComponent = par->gameObject().getComponent<CameraAnimRig>();
  }
  AnimatorComponent = getComponent<Animator>();
  // The camera on this rig is the level's main camera; another scene camera only stands in.
  if (getComponent<Camera>())
    mainCamera_ = &gameObject();
  else if (Camera* c = Camera::main(engine()))
    mainCamera_ = &c->gameObject();
  else
    mainCamera_ = &gameObject();

  // offsetAmt is the working copy that changes during view switches; offset stays as the rest
  // value it eases back to.
  offsetAmt = offset;
  currentDistance = 0;
  zoomDistance = 0;
  applyLookSettings();

  if (!FPSPlayerComponent || !FPSWalkerComponent || !InputComponent || !MouseLookComponent)
    logLine(
        "CameraControl: the player rig lacks its vitals, walker, input or look control; the camera stays "
        "put");
}

// Copies the stored values into the touch layer, so a later change in the store takes effect only
// when this runs again.
void CameraControl::applyLookSettings() {
  TouchInput& touch = InputFrame::of(engine()).touch();
  // 0 is a fresh store and reads as the default speed inside the touch layer.
  touch.setLookSensitivity(prefs().getFloat(keys::Senstivity));
  touch.setInvertY(prefs().getInt(keys::InvertY) == 1);
}

bool CameraControl::aiming() const {
  PlayerVitals* v = FPSPlayerComponent.get();
  return v && v->zoomed;
}

void CameraControl::LateUpdate() {
  const GameTime& t = time();
  const float now = static_cast<float>(t.time);
  const float dt = t.deltaTime;
  const float sdt = t.smoothDeltaTime;
  const bool ready = FPSPlayerComponent && FPSWalkerComponent && InputComponent && MouseLookComponent;
  // A paused or zero-length frame is skipped because the third-person step divides by timeScale.
  // The landing dip below still runs, as it needs only the walker.
  if (ready && t.timeScale > 0 && dt > 0 && sdt > 0 && t.time > 0) {
    // Read again each frame, since the weapon in hand can change.
    if (WeaponSet* ws = PlayerWeaponsComponent.get())
      CurrentWeaponBehaviorComponent = ws->CurrentWeaponBehaviorComponent;
    if (allowThirdPerson) thirdPersonToggle(now, dt);
    // Runs after the toggle and before followTarget, which already depends on the final
    // thirdPersonActive.
    scopeInThirdPerson(now);
    if (Animator* a = AnimatorComponent.get(); a && a->GetCurrentAnimatorStateInfo(0).normalizedTime > 0.99f)
      CameraAnglesAnim = {};
    followTarget(now, dt, sdt);
    if (thirdPersonActive)
      thirdPersonFrame(now, dt, sdt);
    else
      firstPersonFrame(now, dt);
  }
  landingDip(now, dt);
}

// Tells a tap from a hold on one button. In first person the press switches the view at once. In
// third person the decision waits: a hold past 0.2 s becomes an orbit, and a short tap starts the
// move back to first person. tpPressState means the current press has already been used.
void CameraControl::thirdPersonToggle(float now, float dt) {
  InputState& in = *InputComponent;
  if (in.toggleCameraDown) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      thirdPersonActive = true;
      tpPressState = true;
    }
  }
  if (in.toggleCameraHold) {
    if (now > tpPressTime + 0.2f && !aiming()) {
      rotating = true;
      tpPressState = true;  // this press is an orbit now; letting go must not also switch views
    }
    // Everything below runs only while the button is up.
    return;
  }
  // The tap window is 30 frame lengths, about half a second at 60 frames per second.
  if (now < tpPressTime + 30.0f * dt && !tpPressState) {
    if (!thirdPersonActive)
      thirdPersonActive = true;
    else if (allowFirstPerson && !tpSwitching)
      tpSwitching = true;
  }
  rotating = false;
  // After an orbit around an idle player the new yaw is kept: with rotated cleared,
  // placeThirdPersonCamera does not take the yaw back from the parent.
  if (idleRotating) rotated = false;
  tpPressState = true;
}

// For weapons with fpZoomForTp, aiming in third person drops to first person and the end of aiming
// returns. tpScopeState remembers that the change was forced, so a player who was already in first
// person is left there.
void CameraControl::scopeInThirdPerson(float now) {
  WeaponUnit* w = CurrentWeaponBehaviorComponent.get();
  if (!w || !w->fpZoomForTp) {
    tpScopeState = false;
    return;
  }
  WeaponSet* ws = PlayerWeaponsComponent.get();
  // Without a weapon set the switch counts as long past: a ready time of 0.5 gives a threshold of
  // -15.5, which is already behind.
  const float switchTime = ws ? ws->switchTime : -16.0f;
  if (aiming() && thirdPersonActive && now > switchTime + w->readyTimeAmt) {
    tpScopeState = true;
    thirdPersonActive = false;
  } else if (tpScopeState && !aiming()) {
    thirdPersonActive = true;
    tpScopeState = false;
  }
}

void CameraControl::followTarget(float now, float dt, float sdt) {
  Transform& player = *playerObjTransform();
  PlayerWalker& walker = *FPSWalkerComponent;
  targetPos = player.position();
  // Leaning shifts the followed point in first person only.
  if (!thirdPersonActive) targetPos += player.right() * walker.leanPos;

  float smoothTime = 0;
  WorldOrigin* origin = WorldRecenterComponent.get();
  // The window is scaled by timeScale, so it lasts a tenth of a real second in slow motion too.
  if (origin && now < origin->worldRecenterTime + 0.1f * time().timeScale) {
    // The world was just shifted under us: jump with it instead of gliding across the shift.
    tempLerpPos = player.position();
    smoothTime = lerpSpeedAmt;
  } else if (now < movingTime + 0.75f) {
    // Held at zero until 0.75 s after movingTime; smoothing then builds up from nothing.
    lerpSpeedAmt = 0;
  } else {
    // True when the player hangs directly under the expected root: no parent at all with
    // removePrefabRoot, otherwise the walker's mainObj. Under another parent the smoothing time
    // drops towards 0.01, so the camera keeps close to the carried player.
    bool free = false;
    Transform* parent = player.parent();
    if (FPSPlayerComponent->removePrefabRoot) {
      free = parent == nullptr;
    } else {
      GameObject* root = walker.mainObj.get();
      free = root && parent == &root->transform();
    }
    // Changes by at most one unit per second, so going from 0 to 0.1 takes a tenth of a second and
    // the follow lag never jumps.
    lerpSpeedAmt = moveTowards(lerpSpeedAmt, free ? camSmoothSpeed : 0.01f, dt);
    smoothTime = lerpSpeedAmt;
  }
  tempLerpPos = smoothDamp3(tempLerpPos, targetPos, dampVel, smoothTime, sdt);

  dampOrg = smoothDamp(dampOrg, walker.midPos, dampVelocity, walker.camDampSpeed, dt);
  // The first match wins. Only the third-person position uses the result, but it is eased in both
  // views so that it is current at a switch.
  if (walker.crouched && walker.moving)
    stancePos = offsetAmt.y * 0.5f;
  else if (walker.prone)
    stancePos = offsetAmt.y * -0.7f;
  else if (walker.swimming && aiming())
    stancePos = offsetAmt.y * -0.3f;
  else
    stancePos = 0;
  stancePosAmt = lerpf(stancePosAmt, stancePos, dt * 4.0f);

  if (thirdPersonActive) {
    camPos = tempLerpPos + player.up() * stancePosAmt;
  } else {
    // The neutral bob of 1 leaves the rig's animation unscaled when there are no sights.
    Vec3 posAnim{};
    Vec2 bob{1, 1};
    if (CameraAnimRig* rig = CamAndWeapAnimsComponent.get()) posAnim = rig->camPosAnim;
    if (AimSights* s = IronsightsComponent.get()) bob = s->camPositionBobAmt;
    camPos = tempLerpPos + player.right() * (posAnim.x * bob.x) + Vec3{0, dampOrg + posAnim.y * bob.y, 0};
  }
}

void CameraControl::thirdPersonFrame(float now, float dt, float sdt) {
  Transform& player = *playerObjTransform();
  Transform& cam = *mainCameraTransform();
  LookControl& look = *MouseLookComponent;
  const float timeScale = time().timeScale;

  // Must come first: it seeds camRotation, the look yaw and the distances that the lines below go
  // on smoothing.
  if (!tpState) enterThirdPerson(now);
  if (GameObject* w = weaponObj.get()) w->transform().setRotation(cam.rotation());
  look.thirdPerson = true;
  // Both angles are members because firstPersonFrame rebuilds the view from them when the player
  // switches back.
  horizontal = ClampAngle(look.rotationX, -360.0f, 360.0f);
  vertical = ClampAngle(look.rotationY + look.recoilY, verticalMin, verticalMax);
  smoothedDistance = lerpf(smoothedDistance, zoomDistance, sdt * 9.0f);
  targetPos2 = camPos + player.up() * (offsetAmt.y * 1.25f);
  // Dividing by timeScale cancels the shorter frame time of slow motion, so the orbit responds at
  // its normal rate. At 60 frames per second and full speed the share is 0.35 per frame.
  camRotation = slerp(camRotation, Quat::euler(-vertical, horizontal, 0), sdt * 0.35f * 60.0f / timeScale);
  // Points backwards plus a sideways part that shrinks with distance, so the shoulder offset stays
  // constant: 0.3 at distance 3 gives 0.1, and 0.1 times 3 is 0.3 again. At zero distance the last
  // direction is kept, which avoids the division.
  if (smoothedDistance != 0)
    direction = camRotation * (-Vec3::forward() - Vec3::right() * (offsetAmt.x / smoothedDistance));

  // Sets the distances that the placement reads. It may also end third person, in which case this
  // frame is still placed here and the first-person step starts on the next.
  thirdPersonDistance(now, dt, sdt);
  placeThirdPersonCamera(now);
}

// The first frame behind the player: the orbit starts where the first-person view looked, the
// camera pulls out from the head, and the player's body shows.
void CameraControl::enterThirdPerson(float now) {
  Transform& cam = *mainCameraTransform();
  Transform& parent = cam.parent() ? *cam.parent() : cam;
  LookControl& look = *MouseLookComponent;
  PlayerWalker& walker = *FPSWalkerComponent;
  look.playerMovedTime = now;
  look.rotationX = parent.eulerAngles().y;
  camRotation = parent.rotation();
  currentDistance = 0;
  // Starts close to the head; thirdPersonFrame then eases this towards zoomDistance, which gives
  // the pull-out.
  smoothedDistance = tpModeSwitchZoomDist - (walker.sprintActive ? 0.35f : 0.2f);
  zoomDistance = maxZoom * 0.65f;
  // Sway stays off in third person; firstPersonFrame turns it on again.
  if (WeaponSway* s = GunSwayComponent.get()) s->setEnabled(false);
  if (PlayerModel* m = PlayerCharacterComponent.get()) m->Show(true);
  tpState = true;
}

// How far behind the player the camera sits: drawn in to the head while switching back to the
// first person, otherwise kept clear of walls, pulled in to aim and zoomed by the wheel.
void CameraControl::thirdPersonDistance(float now, float dt, float sdt) {
  Transform& player = *playerObjTransform();
  PlayerWalker& walker = *FPSWalkerComponent;
  InputState& in = *InputComponent;
  if (tpSwitching) {
    offsetAmt.x = lerpf(offsetAmt.x, 0.0f, sdt * 6.0f);
    offsetAmt.y = lerpf(offsetAmt.y, fpZoomHeadHeight, sdt * 6.0f);
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = smoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, dt);
    // smoothedDistance has been closing in on the switch distance since tpSwitching began. Within
    // 0.2 of it all distances are zeroed and the mode flips.
    if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
      currentDistance = smoothedDistance = targetDistance = zoomDistance = 0;
      if (PlayerModel* m = PlayerCharacterComponent.get()) m->tpswitchTime = now;
      targetPos2 = camPos + player.up() * (offsetAmt.y * (walker.capsuleHeight() * 0.5f));
      thirdPersonActive = false;
      tpSwitching = false;
    }
  } else {
    // The result is zero or a correction, usually negative, that is added to smoothedDistance
    // during placement.
    targetDistance = AdjustLineOfSight(targetPos2, direction);
    // The cap limits how far smoothing may lag behind a wall: a correction of -2 puts
    // currentDistance at -1.5 or lower at once.
    currentDistance = std::min(targetDistance + 0.5f,
                               smoothDamp(currentDistance, targetDistance, distanceVelocity, 0.15f, dt));
    offsetAmt = lerp2(offsetAmt, offset, sdt * 6.0f);
    WeaponUnit* w = CurrentWeaponBehaviorComponent.get();
    if (aiming()) {
      // Saves the zoom once, on the first aiming frame, so the branch below can restore it when
      // aiming ends.
      if (!zoomState) {
        previousZoomDist = zoomDistance;
        zoomState = true;
      }
      WeaponSet* ws = PlayerWeaponsComponent.get();
      const float switchTime = ws ? ws->switchTime : -16.0f;
      if (w && now > switchTime + w->readyTimeAmt && w->meleeSwingDelay == 0) zoomDistance = minZoom;
    } else {
      if (zoomState) {
        zoomDistance = previousZoomDist;
        zoomState = false;
      }
      // The wheel zooms only while the toggle is held for an orbit.
      if (rotating) zoomDistance = clampf(zoomDistance - 5.0f * in.scrollWheel, minZoom, maxZoom);
    }
  }
}

void CameraControl::placeThirdPersonCamera(float now) {
  Transform& player = *playerObjTransform();
  Transform& cam = *mainCameraTransform();
  Transform& parent = cam.parent() ? *cam.parent() : cam;
  LookControl& look = *MouseLookComponent;
  PlayerWalker& walker = *FPSWalkerComponent;
  InputState& in = *InputComponent;
  // Orbit freely while the toggle is held, or around a player who is doing nothing at all.
  const bool moveInput = in.moveX != 0 || in.moveY != 0;
  WeaponUnit* w = CurrentWeaponBehaviorComponent.get();
  // The kit has no separate off-hand throw: the grenade input covers it.
  const bool idle = !moveInput && !in.fireHold && !in.grenadeHold && !in.grenadePress && !in.meleePress &&
                    (!w || now >= w->releaseTimer + 0.1f) && !constantLooking && !aiming();
  Transform* node = nullptr;
  // While orbiting, only the camera turns and the parent keeps its heading. Otherwise the parent
  // turns and carries the camera. angleState is true while the camera is locked to the parent, so
  // each hand-over runs once.
  if (rotating || idle) {
    if (angleState) {
      parent.setRotation(cam.rotation());
      angleState = false;
    }
    // Marks an orbit made while moving; when it ends, the yaw goes back to the heading the parent
    // kept.
    if (rotating && moveInput) {
      rotated = true;
      idleRotating = false;
    } else {
      idleRotating = true;
    }
    look.tpIdleCamRotate = true;
    cam.setRotation(camRotation);
    node = &cam;
  } else {
    if (!angleState) {
      if (rotated) {
        look.rotationX = parent.eulerAngles().y;
        rotated = false;
      }
      // The camera must sit exactly on its parent before the parent is moved, or its leftover
      // orbit offset would be carried along.
      cam.setPosition(parent.position());
      cam.setRotation(parent.rotation());
      angleState = true;
    }
    idleRotating = false;
    look.tpIdleCamRotate = false;
    parent.setRotation(camRotation);
    node = &parent;
  }
  node->setPosition(camPos + direction * (currentDistance + smoothedDistance) + player.up() * offsetAmt.y);
  if (!walker.moving)
    if (AimSights* s = IronsightsComponent.get()) s->side = s->raise = 0;
}

void CameraControl::firstPersonFrame(float now, float dt) {
  Transform& cam = *mainCameraTransform();
  Transform& parent = cam.parent() ? *cam.parent() : cam;
  LookControl& look = *MouseLookComponent;
  PlayerWalker& walker = *FPSWalkerComponent;
  AimSights* sights = IronsightsComponent.get();
  const float timeScale = time().timeScale;

  // Runs once after third person. The saved angles become the look control's whole state on an
  // identity base. Recoil is zeroed because vertical already contains it and would otherwise count
  // it twice.
  if (tpState) {
    look.playerMovedTime = now;
    look.setEnabled(false);
    const Quat r = Quat::euler(-vertical, horizontal, 0);
    parent.setRotation(r);
    cam.setRotation(r);
    look.setEnabled(true);
    look.rotationX = horizontal;
    look.rotationY = vertical;
    look.horizontalDelta = look.recoilX = look.recoilY = 0;
    look.originalRotation = look.xQuat = look.yQuat = Quat::identity();
    if (WeaponSway* s = GunSwayComponent.get()) {
      s->setEnabled(true);
      s->localRaise = s->localSide = 0;
    }
    if (PlayerModel* m = PlayerCharacterComponent.get()) m->Show(false);
    tpState = false;
  }

  parent.setPosition(camPos);
  // Set after the parent, since moving the parent also moves a child camera.
  cam.setPosition(camPos);
  look.thirdPerson = false;

  // Without sights the last return speed stays in force, 32 from the first second of the level.
  if (time().timeSinceLevelLoad < 1.0)
    returnSpeedAmt = 32.0f;  // settle fast after the level loads
  else if (sights)
    returnSpeedAmt = viewUnderwater ? sights->rollReturnSpeedSwim : sights->rollReturnSpeed;
  if (sights) {
    if (walker.sprintActive) {
      rollAmt = sights->sprintStrafeRoll;
      // Sprinting at full speed gives no look roll. At half speed the factor is -500, against -250
      // when not sprinting.
      lookRollAmt = (1.0f - timeScale) * -1000.0f * sights->btLookRoll;
    } else {
      rollAmt = sights->walkStrafeRoll;
      if (viewUnderwater)
        lookRollAmt = sights->swimLookRoll * -100.0f;
      else if (timeScale < 1.0f)
        lookRollAmt = (1.0f - timeScale) * -500.0f * sights->btLookRoll;
      else
        lookRollAmt = sights->lookRoll * -100.0f;
    }
  }

  Transform& me = *myTransform();
  // Pulls last frame's rotation back towards neutral before new bob and roll are added. Both pull
  // and roll scale with frame time and return speed, so a held roll settles: a leanAmt of 1 levels
  // off near 3 degrees.
  me.localRotation = slerp(me.localRotation, Quat::identity(), dt * returnSpeedAmt);
  deltaAmt = clamp01(dt) * 75.0f;

  const Vec3 e = cam.localEulerAngles();
  const Vec3 a = CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->camAngleAnim : Vec3{};
  const Vec3 b = sights ? sights->camAngleBobAmt : Vec3{1, 1, 1};
  const Vec3 c = CameraAnglesAnim;
  const float d = deltaAmt, r = returnSpeedAmt;
  const float side = sights ? sights->side : 0.0f;
  // Pitch takes the vertical bob and yaw the sideways bob.
  tempCamAngles = Quat::euler(e.x - a.y * b.y * d + d * c.x,  //
                              e.y - a.x * b.x * d + d * c.y,
                              e.z - a.z * b.z * d + d * c.z - 3.0f * walker.leanAmt * dt * r -
                                  walker.inputX * rollAmt * dt * r - side * lookRollAmt * dt * r);
  me.localRotation = tempCamAngles;
}

// Builds a short dip after a landing and passes it to the sights as jumpAmt. landState allows one
// dip per landing.
void CameraControl::landingDip(float now, float dt) {
  PlayerWalker* walker = FPSWalkerComponent.get();
  if (!walker) return;
  if (walker->fallingDistance < 1.25f && !walker->jumping) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && now > landStartTime + landTime) {
    landState = false;
  }
  if (now < landStartTime + landTime) {
    // Down for the first half and up for the second: with landAmt 1 and landTime 0.4 the value
    // reaches about -0.2 and returns. Long frames count as 0.1 s at most.
    const float step = landAmt * std::min(0.1f, dt);
    landValue += now < landStartTime + landTime * 0.5f ? -step : step;
  } else {
    // Clears the remainder that uneven frame lengths leave behind.
    landValue = 0;
  }
  // A dip of -0.2 moves the gun by -0.06, or by -0.02 while aiming.
  gunDown = landValue * (aiming() ? 0.1f : 0.3f);
  if (AimSights* s = IronsightsComponent.get()) s->jumpAmt = now > movingTime + 0.75f ? gunDown : 0.0f;
}

// Sweeps a sphere from the target out to zoomDistance and returns how much the distance must
// change, with 0 for a clear path or no valid direction.
float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
  hit = false;
  const Vec3 along = dir.normalized();
  if (!(zoomDistance > 0) || along.sqrLength() == 0) return 0;
  auto h = Physics::SphereCast(engine(), target, sphereSizeTpCol, along, zoomDistance,
                               static_cast<uint32_t>(clipMask));
  if (!h) return 0;
  GameObject* g = h->gameObject();
  // Pick-ups and decals never push the camera in.
  if (!g || g->compareTag("Usable") || g->compareTag("NoHitMark")) return 0;
  hit = true;
  // With zoom 3, a wall at 2 and padding 0.1 this gives -0.9, so the camera ends up 2.1 away.
  return h->distance - zoomDistance + rayTestPadding;
}

// PlayerCharacterComponent is registered here and Start does not look it up; while it is empty,
// showing and hiding the body is skipped.
QL_REFLECT(CameraControl) {
  t.field("playerObj", &CameraControl::playerObj);
  t.field("PlayerCharacterComponent", &CameraControl::PlayerCharacterComponent);
  t.field("allowThirdPerson", &CameraControl::allowThirdPerson);
  t.field("allowFirstPerson", &CameraControl::allowFirstPerson);
  t.field("landTime", &CameraControl::landTime);
  t.field("landAmt", &CameraControl::landAmt);
  t.field("camSmoothSpeed", &CameraControl::camSmoothSpeed);
  t.field("minZoom", &CameraControl::minZoom);
  t.field("maxZoom", &CameraControl::maxZoom);
  t.field("verticalMin", &CameraControl::verticalMin);
  t.field("verticalMax", &CameraControl::verticalMax);
  t.field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol);
  t.field("rayTestPadding", &CameraControl::rayTestPadding);
  t.field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight);
  t.field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist);
  t.field("offset", &CameraControl::offset);
  t.field("clipMask", &CameraControl::clipMask);
  t.field("constantLooking", &CameraControl::constantLooking);
}

}  // namespace ql
