// The small touch views: pinch zoom, the stick-and-look walker and the fixed slide.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/camera/Move.h"
#include "game/camera/Movement.h"
#include "game/camera/PinchZoom.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"

namespace ql::test {
namespace {

// Fingers, mouse and pad go in as events through frame(); the views under test are added to plain
// objects, without a player template.
class TouchViewsTest : public ::testing::Test {
 protected:
  TouchInput& touch() { return InputFrame::of(e).touch(); }
  void frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& ev : events) touch().push(ev);
    e.step();
  }
  static InputEvent down(int id, Vec2 p) { return InputEvent::fingerDown(id, p); }
  static InputEvent move(int id, Vec2 p) { return InputEvent::fingerMove(id, p); }

  // The object stays inactive until the field of view is set and the zoom attached; the step then
  // gives the view one frame without fingers. The reference points into the current scene, so the
  // cases fetch a new one after loading.
  Camera& pinchCamera(float fov = 60) {
    GameObject& o = e.createObject("View");
    o.setActive(false);
    auto* c = o.addComponent<Camera>();
    c->fieldOfView = fov;
    o.addComponent<PinchZoom>();
    o.setActive(true);
    e.step();
    return *c;
  }

  Engine e;
};

TEST_F(TouchViewsTest, PinchZoomActsOnExactlyTwoMovingFingers) {
  struct Case {
    const char* name;
    // Finger i goes from from[i] to to[i], so both lists need the same length. The expected view
    // is 60 + (old gap - new gap) x 0.5; on the diagonal the gap shrinks from 500 (300 by 400) to
    // 400 (240 by 320), which adds 50.
    std::vector<Vec2> from, to;
    float fov;
  } cases[] = {
      {"one finger", {{800, 500}}, {{700, 500}}, 60},
      {"two still fingers", {{800, 500}, {1100, 500}}, {{800, 500}, {1100, 500}}, 60},
      {"three fingers", {{800, 500}, {1100, 500}, {950, 300}}, {{850, 500}, {1050, 500}, {950, 300}}, 60},
      {"two closing by 20", {{800, 500}, {1100, 500}}, {{810, 500}, {1090, 500}}, 70},  // +20 x 0.5
      {"two opening by 40", {{800, 500}, {1100, 500}}, {{780, 500}, {1120, 500}}, 40},  // -40 x 0.5
      {"closing on a diagonal",
       {{800, 400}, {1100, 800}},
       {{830, 440}, {1070, 760}},
       110},  // 500 -> 400 apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's camera, leaving a single zoom view to react to the fingers.
    e.loadSceneFromText("Empty", R"({"objects": []})");
    Camera& cam = pinchCamera();
    for (size_t i = 0; i < c.from.size(); ++i) touch().push(down(static_cast<int>(i) + 1, c.from[i]));
    frame();
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60.0f);  // fingers landing are no pinch
    for (size_t i = 0; i < c.to.size(); ++i) touch().push(move(static_cast<int>(i) + 1, c.to[i]));
    frame();
    EXPECT_NEAR(cam.fieldOfView, c.fov, 1e-3f);
    frame();  // the fingers rest: no further change
    EXPECT_NEAR(cam.fieldOfView, c.fov, 1e-3f);
    // Lifts the fingers at their last positions, because the next case puts down the same ids
    // again.
    for (size_t i = 0; i < c.to.size(); ++i)
      touch().push(InputEvent::fingerUp(static_cast<int>(i) + 1, c.to[i]));
    frame();
  }
}

TEST_F(TouchViewsTest, PinchZoomStopsAtTheFieldOfViewLimits) {
  struct Case {
    float startFov;
    // The gap starts at 300. Opening to 1700 would give 60 - 700, and closing to 2 would give 60 +
    // 149 = 209; closing to 100 from a view of 170 would give 270. All three land on a limit.
    Vec2 a, b;  // where the two fingers go from 800 and 1100
    float fov;
  } cases[] = {
      {60, {100, 500}, {1800, 500}, 0.1f},   // far outwards
      {60, {949, 500}, {951, 500}, 179.9f},  // far inwards
      {170, {900, 500}, {1000, 500}, 179.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fov);
    e.loadSceneFromText("Empty", R"({"objects": []})");
    Camera& cam = pinchCamera(c.startFov);
    frame({down(1, {800, 500}), down(2, {1100, 500})});
    frame({move(1, c.a), move(2, c.b)});
    EXPECT_FLOAT_EQ(cam.fieldOfView, c.fov);
    frame({InputEvent::fingerUp(1, c.a), InputEvent::fingerUp(2, c.b)});
  }
}

// Adds a walker with a pivot child and an animator on a separate object. Speed and look speed are
// round numbers, so the expected values follow directly from the input.
class MovementTest : public TouchViewsTest {
 protected:
  void SetUp() override {
    GameObject& body = e.createObject("Walker");
    body.setActive(false);
    // Must be created before the pivot: the walker takes its second child as the one to pitch, and
    // this object fills the first place.
    e.createObject("Feet", &body);
    pivot = &e.createObject("Pivot", &body);
    GameObject& rig = e.createObject("Rig");
    anim = rig.addComponent<Animator>();
    walker = body.addComponent<Movement>();
    walker->speed = 0.1f;
    walker->cameraRotSpeed = 1.0f;
    walker->rotClampMin = -30;
    walker->rotClampMax = 60;
    // The animator sits on an object outside the walker's own hierarchy, so the walker reaches it
    // through this reference.
    walker->getAnim = &rig;
    body.setActive(true);
    // Runs the walker's first frame, so its cameraRot and anim are already filled when a test
    // begins.
    e.step();
    self = &body;
  }
  // Folds the 0 to 360 reading around zero, so that an upward pitch of 330 compares as -30 with
  // rotClampMin.
  float pitch() const {
    float x = pivot->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }

  GameObject* self = nullptr;
  GameObject* pivot = nullptr;
  Animator* anim = nullptr;
  Movement* walker = nullptr;
};

TEST_F(MovementTest, TheStickWalksInTheObjectsOwnFrameAndFeedsTheAnimator) {
  EXPECT_EQ(walker->cameraRot.get(), pivot);  // the second child
  EXPECT_EQ(walker->anim.get(), anim);
  self->transform().setRotation(Quat::angleAxis(90, Vec3::up()));  // facing +x
  frame({InputEvent::padAxisMotion(PadAxis::LeftY, -1.0f)});       // stick forward
  EXPECT_FLOAT_EQ(anim->GetFloat("VelocityY"), 1.0f);
  EXPECT_FLOAT_EQ(anim->GetFloat("VelocityX"), 0.0f);
  // frame() above was the first step of the ten: 10 x 0.1 = 1 unit along +x.
  e.stepFrames(9);
  const Vec3 p = self->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);  // 0.1 per frame, ten frames, along its own forward
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  frame({InputEvent::padAxisMotion(PadAxis::LeftY, 0), InputEvent::padAxisMotion(PadAxis::LeftX, -1.0f)});
  EXPECT_FLOAT_EQ(anim->GetFloat("VelocityX"), -1.0f);
  EXPECT_NEAR(self->transform().position().z, 0.1f, 1e-4f);  // its left is world +z
}

TEST_F(MovementTest, LookXTurnsTheBodyAndLookYPitchesOnlyThePivot) {
  frame({InputEvent::mouseMotion({150, 0})});  // "Mouse X" 15
  EXPECT_NEAR(self->transform().eulerAngles().y, 15.0f, 1e-3f);
  EXPECT_NEAR(pivot->transform().localEulerAngles().y, 0.0f, 1e-3f);
  // The sign flips on the way: -10 on the axis raises the pitch by 10, so a positive pitch looks
  // down.
  frame({InputEvent::mouseMotion({0, 100})});  // down the screen: "Mouse Y" -10
  EXPECT_NEAR(pitch(), 10.0f, 1e-3f);
  EXPECT_NEAR(self->transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(MovementTest, ThePitchHoldsAtItsLimitUntilTheOvershootComesBack) {
  // angle after each step of "Mouse Y" input, and the pitch shown.
  struct Step {
    // The steps build on one another, so their order matters. The angle adds up unclamped and just
    // the shown pitch is limited to -30 to 60: 50 + 50 = 100 shows 60, and two steps of -20 bring
    // the angle to 60 before the pitch can move.
    float mouseY;  // pixels down the screen this frame; "Mouse Y" is -0.1 of it
    float angle, pitch;
  } steps[] = {
      {500, 50, 50},     {500, 100, 60},  // pushed 40 past the upper limit
      {-200, 80, 60},    {-200, 60, 60},  // 40 back: still at the limit
      {-100, 50, 50},                     // and now it moves
      {-1000, -50, -30}, {200, -30, -30}, {100, -20, -20},
  };
  for (const Step& s : steps) {
    frame({InputEvent::mouseMotion({0, s.mouseY})});
    EXPECT_NEAR(walker->angle, s.angle, 1e-3f);
    EXPECT_NEAR(pitch(), s.pitch, 1e-3f);
  }
}

TEST(MoveTest, SlidesAFixedStepPerFrame) {
  struct Case {
    // Expected movement is motion x 0.02 x frames: {2, 0, -1} over 10 frames gives 0.4 and -0.2.
    Vec3 motion;
    float timeScale;
    int frames;
    Vec3 moved;
  } cases[] = {
      {{0, 0, 1}, 1, 1, {0, 0, 0.02f}},     // the default motion
      {{0, 0, 1}, 1, 60, {0, 0, 1.2f}},     // 1.2 units per second at 60 frames per second
      {{0, 0, 1}, 0.5f, 60, {0, 0, 1.2f}},  // frames, not seconds
      {{2, 0, -1}, 1, 10, {0.4f, 0, -0.2f}},
  };
  for (const Case& c : cases) {
    // A new engine per case keeps the time scale of one case out of the next.
    Engine e;
    GameObject& o = e.createObject("Slider");
    o.setActive(false);
    // Starting away from the origin shows that the slide adds to the position instead of replacing
    // it.
    o.transform().setPosition({1, 2, 3});
    o.addComponent<Move>()->motion = c.motion;
    o.setActive(true);
    e.setTimeScale(c.timeScale);
    e.step();  // Start
    // Read after the first step, so whatever that frame does to the position stays out of the
    // measured distance.
    const Vec3 start = o.transform().position();
    e.stepFrames(c.frames);
    const Vec3 d = o.transform().position() - start;
    EXPECT_NEAR(d.x, c.moved.x, 1e-4f);
    EXPECT_NEAR(d.y, c.moved.y, 1e-4f);
    EXPECT_NEAR(d.z, c.moved.z, 1e-4f);
  }
}

}  // namespace
}  // namespace ql::test
