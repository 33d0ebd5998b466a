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
    // and on the first frame below it: the last distance before the end was one step above
    EXPECT_LT(during.back(), c.endsBelow + 0.05f);
    EXPECT_GT(cam->offsetAmt.y, 0.6f) << "the shoulder height glided up towards the head's 1.27 m";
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
    float ago;  // s before the frame the player is moved
    bool snaps;
  } cases[] = {{"walk", 0, 0, false},
               {"forced move", 1, 0, true},
               {"forced move just under 0.75 s ago", 1, 0.72f, true},
               {"forced move just over 0.75 s ago", 1, 0.78f, false},
               {"world shift", 2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.5);
    player->transform().translate({3, 0, 0});
    if (c.stamp == 1) cam->movingTime = now() - c.ago;
    if (c.stamp == 2) origin->worldRecenterTime = now() - c.ago;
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

// The view's height by stance: half the shoulder height up while crouch-walking, 0.7 of it down
// prone, 0.3 down swimming while aiming; eased in at four times the frame time per frame.
TEST_F(CameraRigTest, TheStanceShiftsTheViewByItsShareOfTheShoulderHeight) {
  struct Case {
    const char* name;
    bool crouched, moving, prone, swimming, aiming;
    float share;  // of offset.y
  } cases[] = {
      {"crouch-walking", true, true, false, false, false, 0.5f},
      {"crouched still", true, false, false, false, false, 0},
      {"prone", false, false, true, false, false, -0.7f},
      {"swimming and aiming", false, false, false, true, true, -0.3f},
      {"swimming", false, false, false, true, false, 0},
      {"standing", false, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build([](CameraControl& k) { k.offset = {0.5f, 1.2f}; });
    e.stepSeconds(1.0);
    walker->setEnabled(false);  // the stance and the aim are set by hand
    sights->setEnabled(false);
    walker->crouched = c.crouched;
    walker->moving = c.moving;
    walker->prone = c.prone;
    walker->swimming = c.swimming;
    vitals->zoomed = c.aiming;
    e.step();
    EXPECT_FLOAT_EQ(cam->stancePos, 1.2f * c.share);
    EXPECT_NEAR(cam->stancePosAmt, 1.2f * c.share * 4.0f / 60.0f, 1e-5f) << "one frame's easing";
  }
}

// The head bob pairs crosswise: the rig's sideways position swing times the sideways amount and
// its vertical swing times the vertical amount; its angle swing x turns the yaw, y the pitch.
TEST_F(CameraRigTest, TheHeadBobPairsEachSwingWithItsOwnAxis) {
  struct Case {
    const char* name;
    Vec3 posAnim, angleAnim;
    float sideways, up;  // m the view moves from the body's eye point
    bool pitches, yaws;
  } cases[] = {
      {"sideways swing", {1, 0, 0}, {}, 0.1f, 0, false, false},
      {"vertical swing", {0, 1, 0}, {}, 0, 0.3f, false, false},
      {"angle swing x", {}, {1, 0, 0}, 0, 0, false, true},
      {"angle swing y", {}, {0, 1, 0}, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    sights->camPositionBobAmt = {0.1f, 0.3f};
    sights->camAngleBobAmt = {2, 5, 0};
    e.stepSeconds(1.5);
    anim->setEnabled(false);  // the swing is set by hand
    anim->camPosAnim = c.posAnim;
    anim->camAngleAnim = c.angleAnim;
    e.stepSeconds(0.5);
    const Vec3 local = player->transform().inverseTransformPoint(camT().position());
    EXPECT_NEAR(local.x, c.sideways, 0.01f);
    EXPECT_NEAR(local.y, walker->midPos + c.up, 0.01f);
    const Vec3 angles = camT().localEulerAngles();
    EXPECT_EQ(std::fabs(signedDeg(angles.x)) > 0.5f, c.pitches) << signedDeg(angles.x);
    EXPECT_EQ(std::fabs(signedDeg(angles.y)) > 0.5f, c.yaws) << signedDeg(angles.y);
  }
}

// Over the shoulder the camera orbits a player doing nothing, but not one who aims, moves or has
// asked for a steady view.
TEST_F(CameraRigTest, TheIdleOrbitStopsWhileAimingMovingOrLookingSteadily) {
  struct Case {
    const char* name;
    bool aiming, moving, constantLooking;
    bool orbits;
  } cases[] = {{"idle", false, false, false, true},
               {"aiming", true, false, false, false},
               {"moving", false, true, false, false},
               {"steady view", false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build([&](CameraControl& k) { k.constantLooking = c.constantLooking; });
    gun->fpZoomForTp = false;  // aiming stays over the shoulder
    e.stepSeconds(1.0);
    enterThirdPerson(1.0);
    in->zoomHold = c.aiming;
    in->moveY = c.moving ? 1.0f : 0.0f;
    e.stepSeconds(0.5);
    ASSERT_EQ(vitals->zoomed, c.aiming);
    ASSERT_TRUE(cam->thirdPersonActive);
    EXPECT_EQ(look->tpIdleCamRotate, c.orbits);
    EXPECT_EQ(cam->idleRotating, c.orbits);
  }
}

// The roll returns fast (32 per second) in the level's first second, then at the sights' rate.
TEST_F(CameraRigTest, TheRollReturnsFastOnlyInTheLevelsFirstSecond) {
  build();
  sights->rollReturnSpeed = 7;
  e.stepSeconds(0.95 - e.time().timeSinceLevelLoad);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, 32.0f);
  e.stepSeconds(0.1);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, 7.0f);
}

// A dip starts on touching down from a fall of less than 1.25 m's remaining height, not above.
TEST_F(CameraRigTest, ALandingDipStartsOnlyBelowOneAndAQuarterMetres) {
  struct Case {
    float fallingDistance;
    bool dips;
  } cases[] = {{1.3f, false}, {1.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fallingDistance);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    build();
    e.stepSeconds(1.0);
    walker->setEnabled(false);
    walker->fallingDistance = 5;
    e.stepFrames(30);
    ASSERT_FALSE(cam->landState);
    walker->fallingDistance = c.fallingDistance;
    e.step();
    EXPECT_EQ(cam->landState, c.dips);
  }
}

}  // namespace
}  // namespace ql::test
