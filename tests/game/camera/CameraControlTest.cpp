// The player camera over a small world: the per-frame step in first and third person, the toggle,
// the collision pull-in, the switch back, the landing dip and the roll.
#include <cmath>
#include <vector>

#include "CameraRigFixture.h"

namespace ql::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ClampAngle, WrapsKeepingTheSignThenClamps) {
  struct Case {
    float angle, min, max, expect;
  } cases[] = {
      {30, -360, 360, 30}, {-30, -360, 360, -30}, {370, -360, 360, 10}, {-370, -360, 360, -10},
      {720, -360, 360, 0}, {-725, -360, 360, -5}, {100, -25, 85, 85},   {-100, -25, 85, -25},
      {400, -25, 85, 40},  {-350, -25, 85, -25},  // -350 stays negative: never read as +10
      {85, -25, 85, 85},   {-25, -25, 85, -25},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expect)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(CameraRigTest, WhilePausedOnlyTheLandingDipRuns) {
  build();
  e.stepSeconds(1.5);
  const Vec3 rigPos = rigT().localPosition, lerp = cam->tempLerpPos;
  const Quat camRot = camT().localRotation, rigRot = rigT().localRotation;

  e.setTimeScale(0);
  player->transform().translate({3, 0, 0});
  in->toggleCameraDown = in->toggleCameraHold = true;
  cam->landState = false;
  e.stepFrames(5);
  EXPECT_EQ(rigT().localPosition, rigPos);
  EXPECT_EQ(rigT().localRotation, rigRot);
  EXPECT_EQ(camT().localRotation, camRot);
  EXPECT_EQ(cam->tempLerpPos, lerp);
  EXPECT_FALSE(cam->thirdPersonActive);
  EXPECT_TRUE(cam->landState);  // the dip step still ran
  EXPECT_FLOAT_EQ(cam->landStartTime, now());

  in->toggleCameraDown = in->toggleCameraHold = false;
  e.setTimeScale(1);
  e.step();
  EXPECT_NE(cam->tempLerpPos, lerp);
}

TEST_F(CameraRigTest, ATapSwitchesBackAndAHoldOrbitsInstead) {
  struct Case {
    int heldFrames;
    bool orbits, switchesBack;
  } cases[] = {
      {1, false, true},   // a plain tap
      {10, false, true},  // 0.17 s: still short of an orbit
      {16, true, false},  // 0.27 s: orbits, and letting go inside 30 frames does not switch
      {28, true, false}, {40, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.0);
    enterThirdPerson(1.0);
    pressToggle();
    for (int i = 1; i < c.heldFrames; ++i) e.step();
    EXPECT_EQ(cam->rotating, c.orbits);
    releaseToggle();
    EXPECT_EQ(cam->tpSwitching, c.switchesBack);
    EXPECT_FALSE(cam->rotating);
    EXPECT_TRUE(cam->thirdPersonActive);  // the switch back glides; it has not ended yet
  }
}

TEST_F(CameraRigTest, TheTogglePressEntersThirdPersonOnlyWhereAllowed) {
  struct Case {
    bool allowThird, allowFirst;
    bool thirdAfterPress, switchesOnSecondTap;
  } cases[] = {
      {true, true, true, true},
      {false, true, false, false},
      {true, false, true, false},  // third person for good
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowThird << c.allowFirst);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build([&](CameraControl& k) {
      k.allowThirdPerson = c.allowThird;
      k.allowFirstPerson = c.allowFirst;
    });
    e.stepSeconds(1.0);
    pressToggle();  // enters at once, on the press
    EXPECT_EQ(cam->thirdPersonActive, c.thirdAfterPress);
    releaseToggle();  // and letting go of that press does not bounce back
    EXPECT_EQ(cam->thirdPersonActive, c.thirdAfterPress);
    EXPECT_FALSE(cam->tpSwitching);
    e.stepSeconds(1.0);
    tapToggle();
    EXPECT_EQ(cam->tpSwitching, c.switchesOnSecondTap);
  }
}

TEST_F(CameraRigTest, AWallBehindPullsTheCameraInUnlessItIsUsableOrUnmarked) {
  struct Case {
    const char* tag;
    bool pulledIn;
  } cases[] = {{"", true}, {"Untagged", true}, {"Usable", false}, {"NoHitMark", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    box("Wall", {0, 1.5f, -3}, {10, 4, 0.5f}, c.tag);
    build();
    e.stepSeconds(1.0);
    enterThirdPerson(3.0);
    const float camZ = camT().position().z;
    if (c.pulledIn) {
      EXPECT_TRUE(cam->hit);
      EXPECT_LT(cam->targetDistance, -1.0f);
      EXPECT_GT(camZ, -2.75f);  // on the player's side of the wall
    } else {
      EXPECT_FALSE(cam->hit);
      EXPECT_FLOAT_EQ(cam->targetDistance, 0.0f);
      EXPECT_LT(camZ, -5.0f);  // out at the full zoom distance, through the wall
    }
  }
}

TEST_F(CameraRigTest, TheSwitchBackEndsOnlyOnceTheDistanceIsWithinReach) {
  struct Case {
    float switchDist;  // tpModeSwitchZoomDist
    float endsBelow;
  } cases[] = {{0.65f, 0.85f}, {1.5f, 1.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchDist);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build([&](CameraControl& k) { k.tpModeSwitchZoomDist = c.switchDist; });
    e.stepSeconds(1.0);
    enterThirdPerson(3.0);
    ASSERT_GT(cam->smoothedDistance, 5.0f);
    tapToggle();
    std::vector<float> during;
    for (int i = 0; i < 600 && cam->tpSwitching; ++i) {
      during.push_back(cam->smoothedDistance);
      e.step();
    }
    ASSERT_FALSE(cam->tpSwitching);
    ASSERT_FALSE(during.empty());
    for (float d : during) EXPECT_GE(d, c.endsBelow);
    EXPECT_FALSE(cam->thirdPersonActive);
    EXPECT_FLOAT_EQ(model->tpswitchTime, now());
    for (float d : {cam->smoothedDistance, cam->currentDistance, cam->zoomDistance, cam->targetDistance})
      EXPECT_EQ(d, 0.0f);
  }
}

TEST_F(CameraRigTest, EnteringAndLeavingThirdPersonRunTheirSetUps) {
  build();
  e.stepSeconds(1.0);
  tapToggle();
  EXPECT_TRUE(cam->tpState);
  EXPECT_FALSE(sway->enabled());
  EXPECT_TRUE(look->thirdPerson);
  EXPECT_TRUE(model->visible);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);  // 0.65 of the 10 m maximum
  e.stepSeconds(2.0);
  EXPECT_GT(distance(camT().position(), player->transform().position()), 4.0f);

  look->recoilY = 3;
  sway->localSide = 0.05f;
  tapToggle();
  for (int i = 0; i < 600 && cam->thirdPersonActive; ++i) e.step();
  e.step();  // the first first-person frame runs the exit set-up
  EXPECT_FALSE(cam->tpState);
  EXPECT_TRUE(sway->enabled());
  EXPECT_FLOAT_EQ(sway->localSide, 0.0f);
  EXPECT_FALSE(look->thirdPerson);
  EXPECT_FLOAT_EQ(look->recoilY, 0.0f);
  EXPECT_FALSE(model->visible);
  e.stepSeconds(1.0);
  const Vec3 eye = player->transform().position() + Vec3{0, walker->midPos, 0};
  EXPECT_LT(distance(camT().position(), eye), 0.05f);
}

TEST_F(CameraRigTest, TheLandingDipGoesDownForHalfItsTimeThenBackUp) {
  struct Case {
    const char* name;
    bool aiming, forcedMove;
    float gunFactor;  // gunDown per landValue
  } cases[] = {
      {"hip", false, false, 0.3f}, {"aiming", true, false, 0.1f}, {"forced move", false, true, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.0);
    walker->setEnabled(false);  // the fall is set by hand
    sights->setEnabled(false);
    vitals->zoomed = c.aiming;
    walker->fallingDistance = 5;
    e.stepFrames(30);
    ASSERT_FALSE(cam->landState);
    walker->fallingDistance = 0;
    if (c.forcedMove) cam->movingTime = now() + kFrame;
    e.step();
    const float start = now();
    ASSERT_FLOAT_EQ(cam->landStartTime, start);
    float prev = 0, lowest = 0;
    for (int i = 0; i < 30; ++i) {
      const float t = now() - start;
      if (std::fabs(t - 0.175f) > 1e-3f && std::fabs(t - 0.35f) > 1e-3f) {
        if (t < 0.175f) {
          EXPECT_LT(cam->landValue, prev) << t;
        } else if (t < 0.35f) {
          EXPECT_GT(cam->landValue, prev) << t;
        } else {
          EXPECT_EQ(cam->landValue, 0.0f) << t;  // over, and no second dip on the ground
        }
      }
      EXPECT_FLOAT_EQ(cam->gunDown, cam->landValue * c.gunFactor);
      EXPECT_FLOAT_EQ(sights->jumpAmt, c.forcedMove ? 0.0f : cam->gunDown);
      lowest = std::min(lowest, cam->landValue);
      prev = cam->landValue;
      e.step();
    }
    EXPECT_NEAR(lowest, -0.175f, kFrame);  // landAmt 1 per second for half of 0.35 s
  }
}

TEST_F(CameraRigTest, RollFollowsLeanStrafeAndLook) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> input;
    float timeScale;
    float roll;  // degrees the view settles at
  } cases[] = {
      {"lean right", [](InputState& i) { i.leanRightHold = true; }, 1, -3},
      {"lean left", [](InputState& i) { i.leanLeftHold = true; }, 1, 3},
      {"strafe right", [](InputState& i) { i.moveX = 1; }, 1, -1},
      {"strafe left sprinting", [](InputState& i) { i.moveX = -1, i.moveY = 1, i.sprintHold = true; }, 1, 2},
      {"look right", [](InputState& i) { i.lookX = 1; }, 1, -2},
      {"look right in slow motion", [](InputState& i) { i.lookX = 1; }, 0.5f, -5},
      {"look right sprinting", [](InputState& i) { i.lookX = 1, i.moveY = 1, i.sprintHold = true; }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    sights->camAngleBobAmt = {0, 0, 0};  // the head bob's angles would mix in while walking
    e.stepSeconds(1.0);
    c.input(*in);
    e.setTimeScale(c.timeScale);
    e.stepSeconds(3.0);
    const Vec3 angles = camT().localEulerAngles();
    EXPECT_NEAR(signedDeg(angles.z), c.roll, 0.15f);
    EXPECT_NEAR(signedDeg(angles.x), 0.0f, 0.01f);
    EXPECT_NEAR(signedDeg(angles.y), 0.0f, 0.01f);
  }
}

TEST_F(CameraRigTest, LeaningShiftsTheFirstPersonViewSideways) {
  build();
  e.stepSeconds(1.0);
  in->leanRightHold = true;
  e.stepSeconds(2.0);
  const Vec3 local = player->transform().inverseTransformPoint(camT().position());
  EXPECT_NEAR(local.x, walker->leanDistance, 0.01f);
  EXPECT_NEAR(local.y, walker->midPos, 0.01f);
}

TEST_F(CameraRigTest, TheFollowLagsExceptRightAfterAForcedMoveOrAWorldShift) {
  struct Case {
    const char* name;
    int stamp;  // 0 none, 1 forced move, 2 world shift
    bool snaps;
  } cases[] = {{"walk", 0, false}, {"forced move", 1, true}, {"world shift", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.5);
    player->transform().translate({3, 0, 0});
    if (c.stamp == 1) cam->movingTime = now();
    if (c.stamp == 2) origin->worldRecenterTime = now();
    e.step();
    const float camX = camT().position().x;
    if (c.snaps) {
      EXPECT_NEAR(camX, 3.0f, 0.01f);
    } else {
      EXPECT_LT(camX, 2.5f);
    }
    e.stepSeconds(1.0);
    EXPECT_NEAR(camT().position().x, 3.0f, 0.01f);  // caught up either way
  }
}

TEST_F(CameraRigTest, AimingInThirdPersonScopesInFirstPersonOrZoomsIn) {
  struct Case {
    bool fpZoomForTp;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fpZoomForTp);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    gun->fpZoomForTp = c.fpZoomForTp;
    e.stepSeconds(1.0);
    enterThirdPerson(1.0);
    const float zoom = cam->zoomDistance;
    in->zoomHold = true;
    e.stepSeconds(0.5);
    ASSERT_TRUE(vitals->zoomed);
    EXPECT_EQ(cam->tpScopeState, c.fpZoomForTp);
    EXPECT_EQ(cam->thirdPersonActive, !c.fpZoomForTp);
    if (!c.fpZoomForTp) {
      EXPECT_FLOAT_EQ(cam->zoomDistance, cam->minZoom);
    }
    in->zoomHold = false;
    e.stepSeconds(0.5);
    EXPECT_TRUE(cam->thirdPersonActive);  // back over the shoulder
    EXPECT_FALSE(cam->tpScopeState);
    EXPECT_FLOAT_EQ(cam->zoomDistance, zoom);
  }
}

TEST_F(CameraRigTest, TheScrollWheelZoomsOnlyWhileOrbiting) {
  struct Case {
    bool holding;
    float scroll, zoom;
  } cases[] = {{true, 0.2f, 5.5f}, {true, 3, 1.45f}, {true, -3, 10}, {false, 0.2f, 6.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.holding << " " << c.scroll);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.0);
    enterThirdPerson(1.0);
    if (c.holding) {
      pressToggle();
      e.stepFrames(20);
      ASSERT_TRUE(cam->rotating);
    }
    in->scrollWheel = c.scroll;
    e.step();
    in->scrollWheel = 0;
    e.step();
    EXPECT_FLOAT_EQ(cam->zoomDistance, c.zoom);
  }
}

}  // namespace
}  // namespace ql::test
