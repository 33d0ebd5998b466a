/*
 * Checks how keys, mouse, controller and focus changes turn into button states. The events passed
 * to frame() are folded into one state per button, and the tests step through pressed, holding,
 * released and idle. A table runs that cycle for one source at a time; the tests after it cover
 * events that collide, such as taps within a frame, several sources on one button, key repeat and
 * focus loss. The last test needs no fixture and checks the name and weapon number lookups.
 */
#include <gtest/gtest.h>

#include "InputTestFixture.h"

namespace ql {
namespace {

// One physical input and the button it drives. Storing whole events lets the triggers, which send
// an axis value instead of down and up, share the table with keys.
struct Binding {
  const char* what;
  InputEvent press;
  InputEvent release;
  InputButton button;
};

const Binding kBindings[] = {
    {"R", InputEvent::keyDown(Key::R), InputEvent::keyUp(Key::R), InputButton::Reload},
    {"G", InputEvent::keyDown(Key::G), InputEvent::keyUp(Key::G), InputButton::Grenade},
    {"Space", InputEvent::keyDown(Key::Space), InputEvent::keyUp(Key::Space), InputButton::Jump},
    {"C", InputEvent::keyDown(Key::C), InputEvent::keyUp(Key::C), InputButton::Crouch},
    {"Z", InputEvent::keyDown(Key::Z), InputEvent::keyUp(Key::Z), InputButton::Prone},
    {"LShift", InputEvent::keyDown(Key::LeftShift), InputEvent::keyUp(Key::LeftShift), InputButton::Sprint},
    {"RShift", InputEvent::keyDown(Key::RightShift), InputEvent::keyUp(Key::RightShift), InputButton::Sprint},
    {"Q", InputEvent::keyDown(Key::Q), InputEvent::keyUp(Key::Q), InputButton::LeanLeft},
    {"E", InputEvent::keyDown(Key::E), InputEvent::keyUp(Key::E), InputButton::LeanRight},
    {"F", InputEvent::keyDown(Key::F), InputEvent::keyUp(Key::F), InputButton::Use},
    {"V", InputEvent::keyDown(Key::V), InputEvent::keyUp(Key::V), InputButton::CameraToggle},
    {"H", InputEvent::keyDown(Key::H), InputEvent::keyUp(Key::H), InputButton::HealthKit},
    {"Esc", InputEvent::keyDown(Key::Escape), InputEvent::keyUp(Key::Escape), InputButton::Pause},
    {"1", InputEvent::keyDown(Key::Num1), InputEvent::keyUp(Key::Num1), InputButton::Weapon1},
    {"9", InputEvent::keyDown(Key::Num9), InputEvent::keyUp(Key::Num9), InputButton::Weapon9},
    {"mouse left", InputEvent::mouseDown(MouseButton::Left), InputEvent::mouseUp(MouseButton::Left),
     InputButton::Fire},
    {"mouse right", InputEvent::mouseDown(MouseButton::Right), InputEvent::mouseUp(MouseButton::Right),
     InputButton::Aim},
    {"pad A", InputEvent::padDown(PadButton::South), InputEvent::padUp(PadButton::South), InputButton::Jump},
    {"pad X", InputEvent::padDown(PadButton::West), InputEvent::padUp(PadButton::West), InputButton::Reload},
    {"pad Y", InputEvent::padDown(PadButton::North), InputEvent::padUp(PadButton::North),
     InputButton::WeaponNext},
    {"pad LB", InputEvent::padDown(PadButton::LeftShoulder), InputEvent::padUp(PadButton::LeftShoulder),
     InputButton::Grenade},
    {"pad start", InputEvent::padDown(PadButton::Start), InputEvent::padUp(PadButton::Start),
     InputButton::Pause},
    {"pad R3", InputEvent::padDown(PadButton::RightStick), InputEvent::padUp(PadButton::RightStick),
     InputButton::CameraToggle},
    {"right trigger", InputEvent::padAxisMotion(PadAxis::RightTrigger, 1.0f),
     InputEvent::padAxisMotion(PadAxis::RightTrigger, 0.0f), InputButton::Fire},
    {"left trigger", InputEvent::padAxisMotion(PadAxis::LeftTrigger, 0.8f),
     InputEvent::padAxisMotion(PadAxis::LeftTrigger, 0.1f), InputButton::Aim},
};

class ButtonTest : public InputTest {};

TEST_F(ButtonTest, EveryBindingIsDownOneFrameHeldWhileHeldAndUpOneFrame) {
  for (const Binding& b : kBindings) {
    SCOPED_TRACE(b.what);
    reset();
    // The second and fourth frames carry no events: the layer has to move from pressed to holding,
    // and from released to idle, by itself.
    frame({b.press});
    EXPECT_EQ(in.button(b.button), pressed());
    frame();
    EXPECT_EQ(in.button(b.button), holding());
    frame({b.release});
    EXPECT_EQ(in.button(b.button), released());
    frame();
    EXPECT_EQ(in.button(b.button), idle());
    // Nothing else moved: the binding presses exactly its own button.
    for (int i = 0; i < kInputButtonCount; ++i) {
      auto other = static_cast<InputButton>(i);
      if (other != b.button) {
        EXPECT_EQ(in.button(other), idle()) << buttonName(other);
      }
    }
  }
}

TEST_F(ButtonTest, PressAndReleaseBetweenTwoFramesStillShowsOneHeldFrame) {
  frame({InputEvent::keyDown(Key::R), InputEvent::keyUp(Key::R)});
  EXPECT_EQ(in.button(InputButton::Reload), pressed());
  frame();
  EXPECT_EQ(in.button(InputButton::Reload), released());
  frame();
  EXPECT_EQ(in.button(InputButton::Reload), idle());
}

TEST_F(ButtonTest, ReleaseAndPressAgainInOneFrameIsANewPressWithoutUp) {
  frame({InputEvent::mouseDown(MouseButton::Left)});
  // Fire was already held, so the second click must show as pressed again. Reporting holding would
  // hide it, and the release in between is folded into the new press.
  frame({InputEvent::mouseUp(MouseButton::Left), InputEvent::mouseDown(MouseButton::Left)});
  EXPECT_EQ(in.button(InputButton::Fire), pressed());
}

TEST_F(ButtonTest, TwoSourcesOfOneButtonPressOnceAndReleaseWhenBothLetGo) {
  frame({InputEvent::keyDown(Key::LeftShift)});
  // Sprint now has three sources down. The new ones add no press, and the button is released only
  // when the last of them lets go.
  frame({InputEvent::padDown(PadButton::LeftStick), InputEvent::keyDown(Key::RightShift)});
  EXPECT_EQ(in.button(InputButton::Sprint), holding());
  frame({InputEvent::keyUp(Key::LeftShift), InputEvent::keyUp(Key::RightShift)});
  EXPECT_EQ(in.button(InputButton::Sprint), holding());
  frame({InputEvent::padUp(PadButton::LeftStick)});
  EXPECT_EQ(in.button(InputButton::Sprint), released());
}

TEST_F(ButtonTest, KeyRepeatIsNotAnotherPress) {
  frame({InputEvent::keyDown(Key::G)});
  // Systems may resend key down while a key is held; counting such repeats would throw a press per
  // repeat.
  frame({InputEvent::keyDown(Key::G), InputEvent::keyDown(Key::G)});
  EXPECT_EQ(in.button(InputButton::Grenade), holding());
}

TEST_F(ButtonTest, TriggerLetsGoOnlyBelowItsReleasePoint) {
  struct Step {
    float travel;
    ButtonState fire;
  };
  // Pressing and releasing use different points, so travel hovering around one value does not make
  // Fire flicker. 0.45 is too little to press, 0.5 presses, 0.36 still holds, 0.3 releases, and
  // 0.45 afterwards does not press again. The steps build on one another, so their order matters.
  const Step steps[] = {
      {0.45f, idle()},    {0.5f, pressed()},  {0.4f, holding()},
      {0.36f, holding()}, {0.3f, released()}, {0.45f, idle()},
  };
  for (const Step& s : steps) {
    frame({InputEvent::padAxisMotion(PadAxis::RightTrigger, s.travel)});
    EXPECT_EQ(in.button(InputButton::Fire), s.fire) << "travel " << s.travel;
  }
}

TEST_F(ButtonTest, WheelSwitchesWeaponsOneNotchOneFrame) {
  // A notch has no release event, so the button is pressed for one frame and released in the next.
  // The axis reads 0.1 per notch.
  frame({InputEvent::mouseWheel(1)});
  EXPECT_EQ(in.button(InputButton::WeaponPrevious), pressed());
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseScrollWheel), 0.1f);
  // Two notches add up to -0.2 on the axis but make a single press: the next frame shows the
  // release, not a second press.
  frame({InputEvent::mouseWheel(-1), InputEvent::mouseWheel(-1)});
  EXPECT_EQ(in.button(InputButton::WeaponPrevious), released());
  EXPECT_EQ(in.button(InputButton::WeaponNext), pressed());
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseScrollWheel), -0.2f);
  frame();
  EXPECT_EQ(in.button(InputButton::WeaponNext), released());
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseScrollWheel), 0.0f);
}

TEST_F(ButtonTest, WheelOnlyZoomsWhileTheCameraToggleIsHeld) {
  // The toggle goes down a frame earlier, so it is already held when the wheel turns. The axis
  // keeps its value while the weapon switch is suppressed.
  frame({InputEvent::keyDown(Key::V)});
  frame({InputEvent::mouseWheel(-2)});
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseScrollWheel), -0.2f);
  EXPECT_EQ(in.button(InputButton::WeaponNext), idle());
}

TEST_F(ButtonTest, FocusLossReleasesEverythingAtOnce) {
  frame({InputEvent::keyDown(Key::W), InputEvent::keyDown(Key::LeftShift),
         InputEvent::mouseDown(MouseButton::Left), InputEvent::padDown(PadButton::South),
         InputEvent::padAxisMotion(PadAxis::LeftTrigger, 1.0f),
         InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f), InputEvent::fingerDown(7, {100, 100})});
  // By the end W has ramped to about 0.55. The ASSERTs make sure there is something to let go of,
  // otherwise the zero checks below would prove nothing.
  frames(10);
  ASSERT_GT(ax(InputAxis::Vertical), 0.0f);
  ASSERT_EQ(in.touchCount(), 1);

  frame({InputEvent::focusLost()});
  EXPECT_FALSE(in.focused());
  for (InputButton b : {InputButton::Sprint, InputButton::Fire, InputButton::Jump, InputButton::Aim})
    EXPECT_EQ(in.button(b), released()) << buttonName(b);
  // Both axes drop to 0 within the frame: the last stick position is forgotten, and W does not
  // ramp down, which would leave about 0.5.
  EXPECT_EQ(ax(InputAxis::Horizontal), 0.0f);
  EXPECT_EQ(ax(InputAxis::Vertical), 0.0f);
  // The finger stays listed as canceled for this frame, so code following it can see the end; in
  // the next frame it is gone.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Canceled);

  frame({InputEvent::focusGained()});
  EXPECT_TRUE(in.focused());
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.button(InputButton::Fire), idle());
  // Keys released by the focus loss press again normally (their real release arrives later).
  frame({InputEvent::keyDown(Key::LeftShift)});
  EXPECT_EQ(in.button(InputButton::Sprint), pressed());
}

TEST_F(ButtonTest, FocusLossSwallowsAPressInTheSameFrame) {
  // Unlike a quick tap, which still shows as pressed, this press is discarded by the focus loss
  // queued behind it.
  frame({InputEvent::keyDown(Key::R), InputEvent::focusLost()});
  EXPECT_EQ(in.button(InputButton::Reload), idle());
}

TEST_F(ButtonTest, QuitIsRemembered) {
  frame({InputEvent::quit()});
  // This frame carries no quit event, so the flag has to persist by itself instead of lasting one
  // frame like a wheel notch.
  frame();
  EXPECT_TRUE(in.quitRequested());
}

TEST(InputNames, NamesRoundTripAndWeaponNumbersStopAtNine) {
  // Casting the counter relies on the enum values running from 0 up to the count without gaps.
  for (int i = 0; i < kInputAxisCount; ++i) {
    auto a = static_cast<InputAxis>(i);
    EXPECT_EQ(axisFromName(axisName(a)), a);
  }
  for (int i = 0; i < kInputButtonCount; ++i) {
    auto b = static_cast<InputButton>(i);
    EXPECT_EQ(buttonFromName(buttonName(b)), b);
  }
  // Weapon numbers start at 1. Just outside 1 to 9 the result is nullopt, not a neighbouring
  // button.
  EXPECT_EQ(weaponButton(1), InputButton::Weapon1);
  EXPECT_EQ(weaponButton(9), InputButton::Weapon9);
  EXPECT_EQ(weaponButton(0), std::nullopt);
  EXPECT_EQ(weaponButton(10), std::nullopt);
  // Names match by exact case; the valid spelling is "Mouse X".
  EXPECT_EQ(axisFromName("mouse x"), std::nullopt);
}

}  // namespace
}  // namespace ql
