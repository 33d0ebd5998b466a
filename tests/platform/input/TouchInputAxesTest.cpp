/*
 * Checks how raw input becomes axis values, first on a bare VirtualAxis and then through the input
 * layer. Keys ramp over several frames, sticks hold their last position and mouse motion counts
 * for a single frame, so the number of frame() calls matters as much as the events in them.
 * Expected values rest on a frame of 1/60 s. The later tests cover look sensitivity, axis names,
 * and frame times or event counts beyond their limits, with warnings collected in messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "InputTestFixture.h"
#include "platform/input/VirtualAxis.h"

namespace ql {
namespace {

TEST(VirtualAxis, RampsSnapsAndFallsBack) {
  struct Case {
    const char* what;
    float start;
    bool pos, neg;
    int frames;
    float expected;
  };
  // 3 units per second at 1/60 s: 0.05 per frame.
  const Case cases[] = {
      {"rises at 3/s", 0.0f, true, false, 10, 0.5f},
      {"stops at 1", 0.0f, true, false, 30, 1.0f},
      {"negative side", 0.0f, false, true, 4, -0.2f},
      {"falls back at 3/s", 1.0f, false, false, 10, 0.5f},
      {"rests at 0", 0.2f, false, false, 30, 0.0f},
      {"both keys cancel and fall back", 0.5f, true, true, 2, 0.4f},
      {"opposite key snaps through 0", 1.0f, false, true, 1, -0.05f},
  };
  for (const Case& c : cases) {
    VirtualAxis a;
    // Reach the start value with the positive key (or leave it at 0).
    a.sensitivity = 1000.0f;
    // One step of start / 1000 seconds at 1000 units per second lands on the start value: 0.5
    // takes 0.0005 s.
    if (c.start > 0) a.update(true, false, c.start / 1000.0f);
    a.sensitivity = 3.0f;
    for (int i = 0; i < c.frames; ++i) a.update(c.pos, c.neg, 1.0f / 60.0f);
    EXPECT_NEAR(a.value(), c.expected, 1e-5f) << c.what;
  }
  VirtualAxis noSnap;
  noSnap.snap = false;
  // A full second brings the value to 1. Without snap the opposite key walks down from there, 1 -
  // 0.05 = 0.95, where the snapping axis above gives -0.05.
  noSnap.update(true, false, 1.0f);
  noSnap.update(false, true, 1.0f / 60.0f);
  EXPECT_NEAR(noSnap.value(), 0.95f, 1e-5f);
}

class AxesTest : public InputTest {};

TEST_F(AxesTest, MovementKeysPushTheirAxisTheirWay) {
  struct Case {
    Key key;
    float horizontal, vertical;
  };
  const Case cases[] = {{Key::W, 0, 1},  {Key::S, 0, -1},    {Key::A, -1, 0},    {Key::D, 1, 0},
                        {Key::Up, 0, 1}, {Key::Down, 0, -1}, {Key::Left, -1, 0}, {Key::Right, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    reset();
    frame({InputEvent::keyDown(c.key)});
    // At 0.05 per frame a key needs 20 frames to reach 1, so after 30 more it rests on the limit.
    frames(30);
    EXPECT_FLOAT_EQ(ax(InputAxis::Horizontal), c.horizontal);
    EXPECT_FLOAT_EQ(ax(InputAxis::Vertical), c.vertical);
  }
}

TEST_F(AxesTest, StickAndKeysTakeTheStrongerDeflection) {
  // The stick gives (0.575 - 0.15) / 0.85 = 0.5. The source with the larger magnitude is taken
  // whole, sign included; a sum would read -0.45.
  frame({InputEvent::padAxisMotion(PadAxis::LeftX, -0.575f), InputEvent::padAxisMotion(PadAxis::LeftY, 0.0f),
         InputEvent::keyDown(Key::D)});
  // Key has ramped to 0.05 only; the stick's 0.5 (past its 0.15 dead zone) wins.
  EXPECT_NEAR(ax(InputAxis::Horizontal), -0.5f, 1e-5f);
  frames(30);
  EXPECT_FLOAT_EQ(ax(InputAxis::Horizontal), 1.0f);
}

TEST_F(AxesTest, ControllerSticksMoveAndLook) {
  struct Case {
    const char* what;
    PadAxis axis;
    float value;
    InputAxis reads;
    float expected;
  };
  // A value of 0.15 lies exactly on the edge of the dead zone and still reads 0. Controller Y is
  // negative when pushed up, so the Y rows expect the sign flipped. The right stick sets a turning
  // rate: 120 per second over 1/60 s is 2.0.
  const Case cases[] = {
      {"left stick right", PadAxis::LeftX, 1.0f, InputAxis::Horizontal, 1.0f},
      {"left stick pushed up is forward", PadAxis::LeftY, -1.0f, InputAxis::Vertical, 1.0f},
      {"inside the dead zone", PadAxis::LeftX, 0.15f, InputAxis::Horizontal, 0.0f},
      {"just past the dead zone", PadAxis::LeftX, 0.575f, InputAxis::Horizontal, 0.5f},
      {"out of range clamps", PadAxis::LeftX, -7.0f, InputAxis::Horizontal, -1.0f},
      {"right stick turns 120/s", PadAxis::RightX, 1.0f, InputAxis::MouseX, 2.0f},
      {"right stick up looks up", PadAxis::RightY, -1.0f, InputAxis::MouseY, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    frame({InputEvent::padAxisMotion(c.axis, c.value)});
    EXPECT_NEAR(ax(c.reads), c.expected, 1e-5f);
    frame();
    EXPECT_NEAR(ax(c.reads), c.expected, 1e-5f) << "a stick holds its position";
  }
  reset();
  // The removal comes after the push and must clear it, or the axis would stay at 1.0 with no
  // controller left to bring it back.
  frame({InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f), InputEvent::padRemoved()});
  EXPECT_EQ(ax(InputAxis::Horizontal), 0.0f);
}

TEST_F(AxesTest, MouseMotionIsLookForThatFrameOnly) {
  // Motion adds up within the frame: (6 + 4) * 0.1 = 1.0 across. Only the second event carries a
  // position.
  frame({InputEvent::mouseMotion({6, -4}), InputEvent::mouseMotion({4, 0}, {500, 300})});
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseX), 1.0f);
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseY), 0.4f);  // moving the mouse away looks up
  EXPECT_EQ(in.mousePosition(), Vec2(500, 300));
  frame();
  EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
  EXPECT_EQ(ax(InputAxis::MouseY), 0.0f);
}

TEST_F(AxesTest, SensitivityScalesEveryLookSourceAndInvertFlipsY) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float stored;
    bool invert;
    // Factor on the look values, the stored value over the default 3: 4.5 gives 1.5, and 90, cut
    // to 5, gives 5 / 3. Negative values and NaN fall back to the default with a warning, zero
    // without one.
    float scale;
    bool complains;
  };
  // The settings slider runs from 1 to 5; a stored value beyond it is brought to its nearer end.
  const Case cases[] = {
      {3.0f, false, 1.0f, false},      {4.5f, false, 1.5f, false},     {1.5f, false, 0.5f, false},
      {3.0f, true, 1.0f, false},       {0.0f, false, 1.0f, false},  // never set: default
      {-2.0f, false, 1.0f, true},      {nan, false, 1.0f, true},       {90.0f, false, 5.0f / 3, true},
      {0.001f, false, 1.0f / 3, true}, {1.0f, false, 1.0f / 3, false}, {5.0f, false, 5.0f / 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << " invert " << c.invert);
    reset();
    in.setLookSensitivity(c.stored);
    in.setInvertY(c.invert);
    // The mouse gives 10 * 0.1 = 1.0 on both axes and the stick adds 2.0 to X, so the X check
    // shows the factor reaching both sources.
    frame({InputEvent::mouseMotion({10, -10}), InputEvent::padAxisMotion(PadAxis::RightX, 1.0f)});
    EXPECT_NEAR(ax(InputAxis::MouseX), (1.0f + 2.0f) * c.scale, 1e-4f);
    EXPECT_NEAR(ax(InputAxis::MouseY), 1.0f * c.scale * (c.invert ? -1.0f : 1.0f), 1e-4f);
    EXPECT_EQ(messages.size(), c.complains ? 1u : 0u);
  }
}

TEST_F(AxesTest, AxesByNameAndUnknownNamesReportedOnce) {
  frame({InputEvent::mouseMotion({20, 0})});
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
  EXPECT_EQ(in.axis("Mouse Z"), 0.0f);
  EXPECT_EQ(in.axis("Mouse Z"), 0.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Mouse Z"), std::string::npos);
}

TEST_F(AxesTest, BadFrameTimesAndFloodsAreContained) {
  frame({InputEvent::padAxisMotion(PadAxis::RightX, 1.0f)});
  // Infinite and negative frame times count as no time, so the held stick turns nothing. The 10 s
  // frame below is cut to 0.25 s: 120 * 0.25 = 30.
  in.beginFrame(std::numeric_limits<float>::infinity());
  EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
  in.beginFrame(-1.0f);
  EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
  in.beginFrame(10.0f);  // a long hitch counts as a quarter second
  EXPECT_NEAR(ax(InputAxis::MouseX), 30.0f, 1e-3f);

  // An accepted event adds 0.1 to X, so letting in even one of the ten extra would miss the 0.01
  // tolerance. The 2.0 in the sum is the right stick, held since the first frame. One warning
  // covers the ten that are dropped.
  for (std::size_t i = 0; i < TouchInput::kMaxQueuedEvents + 10; ++i)
    in.push(InputEvent::mouseMotion({1, 0}));
  in.beginFrame(kDt);
  EXPECT_NEAR(ax(InputAxis::MouseX), 0.1f * TouchInput::kMaxQueuedEvents + 2.0f, 1e-2f);
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace ql
