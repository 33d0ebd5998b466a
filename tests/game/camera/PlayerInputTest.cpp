// The player template on a floor, driven through the input backend as a person drives it: keys,
// mouse, controller and fingers go in as events; the axes, the touch list, the player's body,
// its camera and its gun come out.
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/camera/CameraControl.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"

namespace ql::test {
namespace {

// Lets small turns to either side of zero be compared without the jump at 360: 359 reads as -1.
float signedDeg(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

class PlayerInputTest : public ::testing::Test {
 protected:
  // Static because it supplies the initialiser of the member e, while the fixture is still being
  // constructed. The path is joined by literal concatenation, so QL_SOURCE_DIR must expand to a
  // string literal.
  static EngineConfig assets() {
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    return c;
  }

  // The floor and the player standing on it with the pistol of slot 2 drawn; settled for a second
  // so the camera has caught up.
  void spawn() {
    GameObject& floor = e.createObject("Floor");
    floor.setActive(false);
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->size = {80, 1, 80};
    floor.setActive(true);
    player = e.instantiateTemplate("Player");
    ASSERT_NE(player, nullptr);
    // 0.9 above the floor's top, which lies at y = 0 (centre -0.5, thickness 1).
    player->transform().setPosition({0, 0.9f, 0});
    WeaponSet* ws = player->getComponent<PlayerVitals>()->weaponObj->getComponent<WeaponSet>();
    gun = ws->weaponAt(2);
    // Granted before the first step, so the settling second already runs with the pistol owned.
    gun->haveWeapon = true;
    Transform* camNode = player->transform().find("CameraRig/CameraAngles");
    ASSERT_NE(camNode, nullptr);
    cam = camNode->gameObject().getComponent<CameraControl>();
    look = player->transform().find("CameraRig")->gameObject().getComponent<LookControl>();
    ASSERT_TRUE(cam && look);
    e.stepSeconds(1.0);
  }

  TouchInput& touch() { return InputFrame::of(e).touch(); }
  // Events given in one call all land in the same frame. An empty list runs a frame without new
  // input, in which a held key, stick or finger keeps its state.
  void frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& ev : events) touch().push(ev);
    e.step();
  }
  float axis(InputAxis a) { return touch().axis(a); }
  Vec3 playerPos() const { return player->transform().position(); }
  float yaw() const { return signedDeg(player->transform().eulerAngles().y); }
  Transform& camT() const { return cam->transform(); }

  Engine e{assets()};
  GameObject* player = nullptr;
  WeaponUnit* gun = nullptr;
  CameraControl* cam = nullptr;
  LookControl* look = nullptr;
};

TEST_F(PlayerInputTest, TheTemplatesCameraIsTheMainCameraAtEyeHeight) {
  spawn();
  Camera* main = Camera::main(e);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(&main->gameObject(), &cam->gameObject());
  EXPECT_EQ(cam->gameObject().tag, "MainCamera");
  EXPECT_EQ(cam->FPSPlayerComponent.get(), player->getComponent<PlayerVitals>());
  EXPECT_TRUE(cam->PlayerCharacterComponent);
  // The eye sits 0.8 above the body's centre, not above its feet.
  EXPECT_NEAR(camT().position().y, playerPos().y + 0.8f, 0.02f);
}

TEST_F(PlayerInputTest, KeyboardWalksThePlayerAndTheCameraFollows) {
  spawn();
  const Vec3 start = playerPos();
  frame({InputEvent::keyDown(Key::W)});
  // After a single frame the axis has left zero but is still far from full.
  EXPECT_GT(axis(InputAxis::Vertical), 0.0f);
  EXPECT_LT(axis(InputAxis::Vertical), 0.1f);  // keys ramp up
  e.stepSeconds(1.0);
  EXPECT_FLOAT_EQ(axis(InputAxis::Vertical), 1.0f);
  EXPECT_FLOAT_EQ(axis(InputAxis::Horizontal), 0.0f);
  EXPECT_GT(playerPos().z - start.z, 2.5f);
  EXPECT_NEAR(playerPos().x, start.x, 1e-3f);
  EXPECT_NEAR(camT().position().z, playerPos().z, 0.3f);
  // Releasing W and pressing D share one frame; half a second is then enough for one axis to fall
  // to 0 and the other to reach 1.
  frame({InputEvent::keyUp(Key::W), InputEvent::keyDown(Key::D)});
  e.stepSeconds(0.5);
  EXPECT_FLOAT_EQ(axis(InputAxis::Vertical), 0.0f);
  EXPECT_FLOAT_EQ(axis(InputAxis::Horizontal), 1.0f);
}

TEST_F(PlayerInputTest, MouseMotionLooksAndTheLeftButtonFires) {
  spawn();
  frame({InputEvent::mouseMotion({50, 0})});
  EXPECT_FLOAT_EQ(axis(InputAxis::MouseX), 5.0f);  // 0.1 per pixel
  frame();
  EXPECT_FLOAT_EQ(axis(InputAxis::MouseX), 0.0f);  // motion counts on its own frame only
  EXPECT_NEAR(yaw(), 10.0f, 1e-3f);                // 5 x 2 degrees
  EXPECT_NEAR(signedDeg(camT().eulerAngles().y), 10.0f, 0.01f);

  // Screen y grows downwards, so -20 pixels gives +2 on the axis. At 2 degrees per unit that is a
  // pitch of 4 degrees, and sin 4 is about 0.07, which clears the 0.05 bound below.
  frame({InputEvent::mouseMotion({0, -20})});  // up the screen
  EXPECT_FLOAT_EQ(axis(InputAxis::MouseY), 2.0f);
  EXPECT_GT(camT().forward().y, 0.05f);

  const int before = gun->shotsFired;
  frame({InputEvent::mouseDown(MouseButton::Left)});
  e.stepSeconds(0.5);
  // Taken before the button goes up, so the equality at the end also rules out a shot in the
  // release frame itself.
  const int during = gun->shotsFired;
  EXPECT_GE(during - before, 2);  // the pistol: one shot per 0.25 s
  frame({InputEvent::mouseUp(MouseButton::Left)});
  e.stepSeconds(0.5);
  EXPECT_EQ(gun->shotsFired, during);
}

TEST_F(PlayerInputTest, TheCameraKeyTogglesThirdPersonAndBack) {
  spawn();
  // Down and up go into separate frames, so the key is held for one whole frame.
  frame({InputEvent::keyDown(Key::V)});
  frame({InputEvent::keyUp(Key::V)});
  EXPECT_TRUE(cam->thirdPersonActive);
  e.stepSeconds(2.0);
  // Measured from the body's centre; in first person this distance would be about 0.8.
  EXPECT_GT(distance(camT().position(), playerPos()), 3.0f);
  frame({InputEvent::keyDown(Key::V)});
  frame({InputEvent::keyUp(Key::V)});
  // The way back takes time: right after the second tap the switch is still running, so
  // thirdPersonActive is checked after the two seconds.
  EXPECT_TRUE(cam->tpSwitching);
  e.stepSeconds(2.0);
  EXPECT_FALSE(cam->thirdPersonActive);
  EXPECT_NEAR(distance(camT().position(), playerPos() + Vec3{0, 0.8f, 0}), 0.0f, 0.05f);
}

TEST_F(PlayerInputTest, AControllerMovesLooksFiresAndTogglesTheCamera) {
  spawn();
  const Vec3 start = playerPos();
  // Stick y is negative when pushed away, while Vertical is positive forwards. Unlike a key, the
  // stick gives its full value in the first frame.
  frame({InputEvent::padAxisMotion(PadAxis::LeftY, -1.0f)});  // stick pushed away
  EXPECT_FLOAT_EQ(axis(InputAxis::Vertical), 1.0f);
  e.stepSeconds(1.0);
  EXPECT_GT(playerPos().z - start.z, 3.5f);

  frame({InputEvent::padAxisMotion(PadAxis::LeftY, 0), InputEvent::padAxisMotion(PadAxis::RightX, 1.0f)});
  EXPECT_FLOAT_EQ(axis(InputAxis::MouseX), 2.0f);  // 120 per second, one frame
  // Read after the first frame of stick input, so just the ten frames below count: 10 x 2 units x
  // 2 degrees = 40.
  const float yaw0 = yaw();
  e.stepFrames(10);
  EXPECT_NEAR(yaw() - yaw0, 40.0f, 0.5f);

  const int before = gun->shotsFired;
  // The look stick is centred in the frame that pulls the trigger, so the view does not go on
  // turning while the gun fires.
  frame({InputEvent::padAxisMotion(PadAxis::RightX, 0),
         InputEvent::padAxisMotion(PadAxis::RightTrigger, 1.0f)});
  e.stepSeconds(0.5);
  EXPECT_GE(gun->shotsFired - before, 2);

  frame({InputEvent::padAxisMotion(PadAxis::RightTrigger, 0), InputEvent::padDown(PadButton::RightStick)});
  frame({InputEvent::padUp(PadButton::RightStick)});
  EXPECT_TRUE(cam->thirdPersonActive);

  frame({InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f)});
  EXPECT_FLOAT_EQ(axis(InputAxis::Horizontal), 1.0f);
  // No centring event is sent for the stick: removing the pad has to clear the axis by itself, or
  // the player would keep walking.
  frame({InputEvent::padRemoved()});
  EXPECT_FLOAT_EQ(axis(InputAxis::Horizontal), 0.0f);
}

TEST_F(PlayerInputTest, FingersFillTheTouchListAndDriveTheOnScreenControls) {
  spawn();
  const Vec3 start = playerPos();
  // 7001 is the backend's id. The touch list hands out small ids of its own, so this finger reads
  // as 0 and the second one as 1.
  frame({InputEvent::fingerDown(7001, {400, 800})});  // left thumb: the stick appears under it
  ASSERT_EQ(touch().touchCount(), 1);
  EXPECT_EQ(touch().touch(0)->fingerId, 0);
  EXPECT_EQ(touch().touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch().touch(0)->deltaPosition, (Vec2{0, 0}));
  EXPECT_TRUE(touch().touchControlsActive());

  // 800 - 660 = 140 pixels. The list reports the raw screen movement, negative upwards, while the
  // stick turns it into a positive Vertical.
  frame({InputEvent::fingerMove(7001, {400, 660})});  // up by the stick's full travel
  ASSERT_EQ(touch().touchCount(), 1);
  EXPECT_EQ(touch().touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch().touch(0)->deltaPosition, (Vec2{0, -140}));
  EXPECT_GT(axis(InputAxis::Vertical), 0.9f);
  // A finger without an event stays in the list as Stationary and keeps holding the stick, which
  // is what walks the player through the next second.
  frame();
  EXPECT_EQ(touch().touch(0)->phase, TouchPhase::Stationary);
  e.stepSeconds(1.0);
  EXPECT_GT(playerPos().z - start.z, 3.0f);

  const int before = gun->shotsFired;
  frame({InputEvent::fingerDown(7002, {1720, 840})});  // right thumb on fire
  ASSERT_EQ(touch().touchCount(), 2);
  EXPECT_EQ(touch().touch(1)->fingerId, 1);
  e.stepSeconds(0.5);
  EXPECT_GE(gun->shotsFired - before, 2);
  // A lifted finger remains listed for the frame of its release, with phase Ended, so touch(0) is
  // still there to read.
  frame({InputEvent::fingerUp(7002, {1720, 840}), InputEvent::fingerUp(7001, {400, 660})});
  EXPECT_EQ(touch().touch(0)->phase, TouchPhase::Ended);

  frame({InputEvent::fingerDown(7003, {1100, 400})});  // the look area
  // Taken once the finger is down and before it moves. The drag of 100 pixels gives 100 x 0.1 = 10
  // units, at 2 degrees each 20 degrees.
  const float yaw0 = yaw();
  frame({InputEvent::fingerMove(7003, {1200, 400})});
  EXPECT_FLOAT_EQ(axis(InputAxis::MouseX), 10.0f);
  frame({InputEvent::fingerUp(7003, {1200, 400})});
  EXPECT_NEAR(yaw() - yaw0, 20.0f, 1e-3f);

  frame({InputEvent::fingerDown(7004, {1715, 95})});  // the camera button, top right
  frame({InputEvent::fingerUp(7004, {1715, 95})});
  EXPECT_TRUE(cam->thirdPersonActive);
}

TEST_F(PlayerInputTest, StoredSensitivityAndInvertSetTheLookSpeed) {
  struct Case {
    // The expected yaw is 2 x stored / 3 degrees for 10 pixels: 4.5 gives 3 and 1.5 gives 1. The
    // last case gives 2/3, the same as a stored 1.0 would.
    float stored;
    int invert;
    float yawPer10px, pitchSign;
  } cases[] = {
      {0.0f, 0, 2.0f, 1},  // a fresh store reads as the default
      {3.0f, 0, 2.0f, 1},  {4.5f, 0, 3.0f, 1},       {1.5f, 0, 1.0f, 1},
      {3.0f, 1, 2.0f, -1}, {0.001f, 0, 2.0f / 3, 1},  // below the slider: its lowest speed, not a view that
                                                      // cannot turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " invert " << c.invert);
    // Each case starts from an empty scene, so players and floors do not pile up. The preferences
    // are written before spawn(), so the new player has them from its first frame, and spawn()
    // points look at that new player.
    e.loadSceneFromText("Empty", R"({"objects": []})");
    e.prefs().setFloat(keys::Senstivity, c.stored);
    e.prefs().setInt(keys::InvertY, c.invert);
    spawn();
    const float yaw0 = look->rotationX, pitch0 = look->rotationY;
    // Ten pixels right and ten up make one unit on both axes, so yaw and pitch change by the same
    // amount and inverting flips the pitch alone.
    frame({InputEvent::mouseMotion({10, -10})});
    EXPECT_NEAR(look->rotationX - yaw0, c.yawPer10px, 1e-4f);
    EXPECT_NEAR(look->rotationY - pitch0, c.yawPer10px * c.pitchSign, 1e-4f);
  }
}

}  // namespace
}  // namespace ql::test
