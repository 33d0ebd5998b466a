/*
 * Builds a small world in one engine and keeps raw pointers to the player's parts, so that a test
 * can set input, step and read the camera. A test calls build() first: it creates the objects,
 * wires them together, wakes the player and runs one frame. Until then the pointers are null, and
 * the toggle helpers and camera accessors use them unchecked. The toggle helpers write flags on
 * the InputState and step the engine afterwards, so a frame runs between one change and the next.
 */
#pragma once
// A player rig built in code with the camera's construction defaults: a floor, the player capsule
// standing on it with the kit's components, the look rig, the camera with CameraControl, and one
// gun. Input is set by hand (manualInput), one frame at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/camera/CameraControl.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/kit/AimSights.h"
#include "platform/kit/CameraAnimRig.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/PlayerModel.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/kit/WorldOrigin.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace ql::test {

class CameraRigTest : public ::testing::Test {
 protected:
  // Both layers are taken out of the camera's clipMask in build(), so the capsule and the lean
  // object are not in it.
  static constexpr int kPlayerLayer = 11, kLeanLayer = 10;

  // Builds the world; `configure` sees the camera before it goes live.
  void build(const std::function<void(CameraControl&)>& configure = {}) {
    // One unit thick and centred at -0.5, which puts the walking surface at y = 0.
    box("Floor", {0, -0.5f, 0}, {60, 1, 60});

    GameObject& p = e.createObject("Player");
    // Stays inactive until the components, children and references below are in place.
    p.setActive(false);
    p.tag = "Player";
    p.layer = kPlayerLayer;
    // Half of the capsule's 1.8 height, so its lower end meets the floor at y = 0.
    p.transform().setPosition({0, 0.9f, 0});
    auto* capsule = p.addComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->kinematic = true;
    in = p.addComponent<InputState>();
    in->manualInput = true;
    walker = p.addComponent<PlayerWalker>();
    vitals = p.addComponent<PlayerVitals>();
    sights = p.addComponent<AimSights>();
    origin = p.addComponent<WorldOrigin>();
    model = p.addComponent<PlayerModel>();
    player = &p;

    GameObject& lean = e.createObject("Lean", &p);
    lean.layer = kLeanLayer;
    walker->leanObj = &lean;

    GameObject& rig = e.createObject("CameraRig", &p);
    // Relative to the player's centre: 0.9 + 0.8 puts the rig 1.7 above the floor.
    rig.transform().localPosition = {0, 0.8f, 0};
    look = rig.addComponent<LookControl>();
    look->playerObj = &p;
    anim = rig.addComponent<CameraAnimRig>();

    GameObject& c = e.createObject("Camera", &rig);
    c.tag = "MainCamera";
    c.addComponent<Camera>();
    cam = c.addComponent<CameraControl>();
    cam->playerObj = &p;
    cam->PlayerCharacterComponent = model;
    cam->clipMask = static_cast<int>(~(Physics::layerBit(kPlayerLayer) | Physics::layerBit(kLeanLayer)));

    GameObject& w = e.createObject("Weapons", &c);
    weapons = w.addComponent<WeaponSet>();
    sway = w.addComponent<WeaponSway>();
    GameObject& g = e.createObject("Gun", &w);
    gun = g.addComponent<WeaponUnit>();
    gun->haveWeapon = true;
    gun->fireSound.clear();
    gun->reloadSound.clear();
    weapons->weaponOrder = {&g};
    vitals->weaponObj = &w;
    vitals->cameraObj = &c;

    // Runs after the defaults are set, so it can override them, clipMask included. The test guards
    // the default argument, since calling an empty std::function throws.
    if (configure) configure(*cam);
    p.setActive(true);
    e.step();
  }

  GameObject& box(const std::string& name, Vec3 pos, Vec3 size, const std::string& tag = "") {
    GameObject& b = e.createObject(name);
    b.setActive(false);
    b.tag = tag;
    b.transform().setPosition(pos);
    b.addComponent<BoxCollider>()->size = size;
    b.setActive(true);
    return b;
  }

  Transform& camT() const { return cam->transform(); }
  Transform& rigT() const { return *cam->transform().parent(); }
  float now() const { return static_cast<float>(e.time().time); }

  // One frame with the camera toggle going down (held from then on until release()).
  void pressToggle() {
    in->toggleCameraDown = true;
    in->toggleCameraHold = true;
    e.step();
    // Cleared after the step, so the press edge lasts one frame while the hold flag stays up.
    in->toggleCameraDown = false;
  }
  void releaseToggle() {
    in->toggleCameraHold = false;
    e.step();
  }
  // heldFrames includes the press frame: 3 means one step in pressToggle() and two in the loop,
  // then the release frame. Values below 1 act like 1.
  void tapToggle(int heldFrames = 1) {
    pressToggle();
    for (int i = 1; i < heldFrames; ++i) e.step();
    releaseToggle();
  }
  // Into third person and settled there.
  void enterThirdPerson(double settleSeconds = 2.0) {
    tapToggle();
    ASSERT_TRUE(cam->thirdPersonActive);
    e.stepSeconds(settleSeconds);
  }

  Engine e;
  GameObject* player = nullptr;
  InputState* in = nullptr;
  PlayerWalker* walker = nullptr;
  PlayerVitals* vitals = nullptr;
  AimSights* sights = nullptr;
  WorldOrigin* origin = nullptr;
  PlayerModel* model = nullptr;
  LookControl* look = nullptr;
  CameraAnimRig* anim = nullptr;
  CameraControl* cam = nullptr;
  WeaponSet* weapons = nullptr;
  WeaponSway* sway = nullptr;
  WeaponUnit* gun = nullptr;
};

// Maps 0 to 360 onto -180 to 180: 350 becomes -10, while 180 stays 180.
inline float signedDeg(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

}  // namespace ql::test
