/*
 * Checks the on-screen controls at two levels: the layout math of a bare TouchControls, and
 * fingers sent as events through the input layer. The event tests hand their input to frame(),
 * then read the button states, axes and touch list which that frame produced. State carries over
 * between frame() calls, so their order is part of a test. A finger is bound on landing to the
 * stick, a button or the look area, and the tests follow that binding through moves, lifts,
 * cancels and mode changes.
 */
#include <gtest/gtest.h>

#include "InputTestFixture.h"

namespace ql {
namespace {

// Gives null for a button without a widget. Apart from the presence check in the first test,
// callers dereference the result at once, so they may ask only for buttons the layout has.
const TouchButtonWidget* widget(const TouchControls& c, InputButton b) {
  for (const TouchButtonWidget& w : c.buttons())
    if (w.button == b) return &w;
  return nullptr;
}

TEST(TouchControlsLayout, ButtonsStayOnScreenApartAndOnTheRightAtEverySize) {
  const int sizes[][2] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {1024, 768}, {800, 480}, {2960, 1440}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    TouchControls c;
    c.layout(s[0], s[1]);
    auto w = static_cast<float>(s[0]), h = static_cast<float>(s[1]);
    auto buttons = c.buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const TouchRect& r = buttons[i].screen;
      SCOPED_TRACE(buttonName(buttons[i].button));
      EXPECT_GE(r.x, w * 0.5f);
      EXPECT_GE(r.y, 0.0f);
      EXPECT_LE(r.x + r.w, w + 1e-3f);
      EXPECT_LE(r.y + r.h, h + 1e-3f);
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const TouchRect& o = buttons[j].screen;
        // Two rectangles are apart when one ends before the other starts on at least one axis. The
        // <= lets edges touch: a button spanning 100 to 200 and a neighbour starting at 200 pass.
        bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
        EXPECT_TRUE(apart) << "overlaps " << buttonName(buttons[j].button);
      }
    }
    const TouchStickWidget& stick = c.stick();
    EXPECT_LT(stick.rest.x + stick.radius, w * 0.5f);
    EXPECT_LE(stick.rest.y + stick.radius, h);
  }
  TouchControls c;
  for (InputButton b : {InputButton::Fire, InputButton::Aim, InputButton::Reload, InputButton::Jump,
                        InputButton::Crouch, InputButton::Grenade, InputButton::WeaponNext,
                        InputButton::HealthKit, InputButton::Pause, InputButton::CameraToggle})
    EXPECT_NE(widget(c, b), nullptr) << buttonName(b);
}

TEST(TouchControlsLayout, ScaledFromTheReferenceAndPinnedToTheirCorner) {
  TouchControls c;
  // In reference pixels Fire's left edge is 320 from the right of the window, its top 360 from the
  // bottom, and it is 240 wide. Here that gives x = 1280 - 213.3 = 1066.7, y = 720 - 240 = 480 and
  // a width of 160.
  c.layout(1280, 720);  // two thirds of the reference
  const TouchRect& fire = widget(c, InputButton::Fire)->screen;
  EXPECT_NEAR(fire.x, 1280 - 320 * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(fire.y, 720 - 360 * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(fire.w, 160, 1e-3f);
  // The height still matches the reference, so the scale is 1 and the extra width only shifts the
  // buttons: Fire starts at 2340 - 320 = 2020.
  c.layout(2340, 1080);  // a wide phone: same size, still in the corner
  EXPECT_NEAR(widget(c, InputButton::Fire)->screen.x, 2340 - 320, 1e-3f);
  EXPECT_NEAR(widget(c, InputButton::Pause)->screen.x, 2340 - 130, 1e-3f);
  EXPECT_NEAR(widget(c, InputButton::Pause)->screen.y, 40, 1e-3f);
  // The move takes effect at once, with no layout() call in between. With a left anchor and a
  // scale of 1, x stays 100.
  EXPECT_TRUE(c.placeButton(InputButton::Fire, TouchAnchor::BottomLeft, {100, 980, 50, 50}));
  EXPECT_NEAR(widget(c, InputButton::Fire)->screen.x, 100, 1e-3f);
  EXPECT_FALSE(c.placeButton(InputButton::Prone, TouchAnchor::TopLeft, {0, 0, 10, 10}));
}

// Fingers through the whole layer, on a 1920x1080 window with the controls on.
class OnScreenControlsTest : public InputTest {
 protected:
  // Set before the first frame, so the first finger already reaches the controls and no test
  // depends on the automatic switch.
  OnScreenControlsTest() { in.setTouchControlsMode(TouchControlsMode::On); }
  Vec2 centerOf(InputButton b) const { return widget(in.touchControls(), b)->screen.center(); }
  const TouchStickWidget& stick() const { return in.touchControls().stick(); }
};

TEST_F(OnScreenControlsTest, TheStickAppearsWhereTheThumbLands) {
  frame({InputEvent::fingerDown(1, {300, 700})});
  EXPECT_TRUE(stick().active);
  EXPECT_EQ(stick().center, Vec2(300, 700));
  EXPECT_EQ(ax(InputAxis::Horizontal), 0.0f);

  struct Step {
    Vec2 thumb;
    float horizontal, vertical;
  };
  // Deflection is distance over the 140 pixel radius, with the 0.08 dead zone cut out and the rest
  // stretched back to 0..1. 70 pixels up is 0.5, which becomes 0.42 / 0.92 = 0.457; an offset of
  // (5, 3) is 5.8 / 140 = 0.04 and reads 0. Screen y grows downward and Vertical upward, so a
  // smaller y reads positive.
  const Step steps[] = {
      {{440, 700}, 1.0f, 0.0f},                    // the rim: full speed right
      {{300, 630}, 0.0f, (0.5f - 0.08f) / 0.92f},  // half way up, past the dead zone
      {{305, 703}, 0.0f, 0.0f},                    // inside the dead zone
      {{300, 1000}, 0.0f, -1.0f},                  // far past the rim: clamped
  };
  for (const Step& s : steps) {
    frame({InputEvent::fingerMove(1, s.thumb)});
    EXPECT_NEAR(ax(InputAxis::Horizontal), s.horizontal, 1e-4f) << s.thumb.x << "," << s.thumb.y;
    EXPECT_NEAR(ax(InputAxis::Vertical), s.vertical, 1e-4f) << s.thumb.x << "," << s.thumb.y;
  }
  // The last step left the thumb 300 pixels from the center, so the knob is clamped to the rim
  // along with the axis.
  EXPECT_NEAR((stick().knob - stick().center).length(), stick().radius, 1e-3f);

  frame({InputEvent::fingerUp(1, {300, 1000})});
  EXPECT_FALSE(stick().active);
  EXPECT_EQ(ax(InputAxis::Vertical), 0.0f);
  frame({InputEvent::fingerDown(2, {600, 400})});
  EXPECT_EQ(stick().center, Vec2(600, 400)) << "the next thumb places it anew";
}

TEST_F(OnScreenControlsTest, OnlyOneThumbDrivesTheStick) {
  frame({InputEvent::fingerDown(1, {300, 700})});
  // Finger 2 moves 200 pixels, enough for full deflection had it taken over the stick, which stays
  // with finger 1 until that one lifts.
  frame({InputEvent::fingerDown(2, {200, 500}), InputEvent::fingerMove(2, {400, 500})});
  EXPECT_EQ(stick().center, Vec2(300, 700));
  EXPECT_EQ(ax(InputAxis::Horizontal), 0.0f);
}

TEST_F(OnScreenControlsTest, TheLookAreaTurnsByTravelInReferencePixels) {
  struct Case {
    int width, height;
    Vec2 from, to;
  };
  // The same share of the screen turns the view as much on every screen.
  const Case cases[] = {{1920, 1080, {1200, 300}, {1230, 280}}, {960, 540, {600, 150}, {615, 140}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    reset();
    in.setTouchControlsMode(TouchControlsMode::On);
    in.setWindowSize(c.width, c.height);
    frame({InputEvent::fingerDown(1, c.from)});
    EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
    // Look is 0.1 per reference pixel. At 1920x1080 the finger travels (30, -20) and reads 3 and
    // 2; at 960x540 the scale is 0.5, so (15, -10) counts as the same 30 and 20.
    frame({InputEvent::fingerMove(1, c.to)});
    EXPECT_NEAR(ax(InputAxis::MouseX), 3.0f, 1e-4f);
    EXPECT_NEAR(ax(InputAxis::MouseY), 2.0f, 1e-4f);  // finger up the screen looks up
    frame();
    EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
  }
}

TEST_F(OnScreenControlsTest, TheMiddleOfTheScreenBelongsToTheLookArea) {
  frame({InputEvent::fingerDown(1, {959, 300})});
  EXPECT_TRUE(stick().active);
  frame({InputEvent::fingerUp(1, {959, 300}), InputEvent::fingerDown(2, {960, 300})});
  EXPECT_FALSE(stick().active);
  EXPECT_TRUE(in.touchControls().lookArea().active);
}

TEST_F(OnScreenControlsTest, AFingerOnAButtonPressesItAndNeverLooks) {
  Vec2 fire = centerOf(InputButton::Fire);
  frame({InputEvent::fingerDown(1, fire)});
  EXPECT_EQ(in.button(InputButton::Fire), pressed());
  EXPECT_TRUE(widget(in.touchControls(), InputButton::Fire)->pressed);
  // Fire starts at x = 1600 and its center is at 1720, so the finger ends at 1420, still in the
  // look half. It was bound to Fire on landing, so Fire stays held and the travel turns nothing.
  frame({InputEvent::fingerMove(1, fire + Vec2{-300, -300})});  // slides well off the button
  EXPECT_EQ(in.button(InputButton::Fire), holding());
  EXPECT_EQ(ax(InputAxis::MouseX), 0.0f);
  EXPECT_EQ(ax(InputAxis::MouseY), 0.0f);
  frame({InputEvent::fingerUp(1, fire)});
  EXPECT_EQ(in.button(InputButton::Fire), released());
}

TEST_F(OnScreenControlsTest, ATapQuickerThanAFrameStillPressesOnce) {
  Vec2 grenade = centerOf(InputButton::Grenade);
  // The press is reported first and the release put off to the next frame; applying both at once
  // would lose the tap.
  frame({InputEvent::fingerDown(1, grenade), InputEvent::fingerUp(1, grenade)});
  EXPECT_EQ(in.button(InputButton::Grenade), pressed());
  frame();
  EXPECT_EQ(in.button(InputButton::Grenade), released());
}

TEST_F(OnScreenControlsTest, EveryButtonWidgetPressesItsButton) {
  for (const TouchButtonWidget& w : in.touchControls().buttons()) {
    SCOPED_TRACE(buttonName(w.button));
    frame({InputEvent::fingerDown(1, w.screen.center())});
    EXPECT_EQ(in.button(w.button), pressed());
    frame({InputEvent::fingerUp(1, w.screen.center())});
    EXPECT_EQ(in.button(w.button), released());
  }
}

TEST_F(OnScreenControlsTest, MoveLookAndFireWithThreeFingersAtOnce) {
  Vec2 fire = centerOf(InputButton::Fire);
  frame({InputEvent::fingerDown(10, {300, 700}), InputEvent::fingerDown(11, {1200, 300}),
         InputEvent::fingerDown(12, fire)});
  // 140 pixels up is the full stick radius and gives 1.0; 50 to the right gives a look of 5.0. The
  // ids start at 10, so they cannot serve as list indexes.
  frame({InputEvent::fingerMove(10, {300, 560}), InputEvent::fingerMove(11, {1250, 300})});
  EXPECT_EQ(in.touchCount(), 3);
  EXPECT_FLOAT_EQ(ax(InputAxis::Vertical), 1.0f);
  EXPECT_NEAR(ax(InputAxis::MouseX), 5.0f, 1e-4f);
  EXPECT_EQ(in.button(InputButton::Fire), holding());

  // Lifting the look finger leaves moving and firing alone; a cancel lets go of the stick.
  frame({InputEvent::fingerUp(11, {1250, 300}), InputEvent::fingerCancel(10)});
  EXPECT_EQ(ax(InputAxis::Vertical), 0.0f);
  EXPECT_EQ(in.button(InputButton::Fire), holding());
  frame({InputEvent::fingerCancel(12)});
  EXPECT_EQ(in.button(InputButton::Fire), released());
  // A touch that has ended stays listed in the frame that reports its end, so the count drops to 0
  // one frame later.
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(OnScreenControlsTest, TwoFingersOnOneButtonPressItOnce) {
  Vec2 jump = centerOf(InputButton::Jump);
  frame({InputEvent::fingerDown(1, jump)});
  // The first finger owns the button. A second one adds no press, and its lift must not release
  // what finger 1 still holds.
  frame({InputEvent::fingerDown(2, jump + Vec2{5, 5})});
  EXPECT_EQ(in.button(InputButton::Jump), holding());
  frame({InputEvent::fingerUp(2, jump)});
  EXPECT_EQ(in.button(InputButton::Jump), holding()) << "the second finger never held it";
  frame({InputEvent::fingerUp(1, jump)});
  EXPECT_EQ(in.button(InputButton::Jump), released());
}

TEST_F(OnScreenControlsTest, TurningTheControlsOffLetsGoAndLeavesOnlyTheTouchList) {
  Vec2 fire = centerOf(InputButton::Fire);
  frame({InputEvent::fingerDown(1, fire), InputEvent::fingerDown(2, {300, 700})});
  // The switch shows in the next frame: Fire gets a proper release and the stick reads 0, although
  // finger 2 moves out to the rim in that very frame.
  in.setTouchControlsMode(TouchControlsMode::Off);
  frame({InputEvent::fingerMove(2, {440, 700})});
  EXPECT_EQ(in.button(InputButton::Fire), released());
  EXPECT_EQ(ax(InputAxis::Horizontal), 0.0f);
  frame({InputEvent::fingerDown(3, fire)});
  EXPECT_EQ(in.button(InputButton::Fire), idle());
  EXPECT_EQ(in.touchCount(), 3);
}

class ControlsModeTest : public InputTest {};

TEST_F(ControlsModeTest, AutoTurnsOnAtTheFirstRealFingerAndThatFingerAlreadyCounts) {
  EXPECT_FALSE(in.touchControlsActive());
  frame({InputEvent::keyDown(Key::W), InputEvent::mouseDown(MouseButton::Left)});
  EXPECT_FALSE(in.touchControlsActive());
  frame({InputEvent::mouseUp(MouseButton::Left), InputEvent::keyUp(Key::W)});

  Vec2 reload = widget(in.touchControls(), InputButton::Reload)->screen.center();
  // Widgets have their positions while the controls are still off. The switch comes before the
  // finger is routed, otherwise this first press would be lost.
  frame({InputEvent::fingerDown(1, reload)});
  EXPECT_TRUE(in.touchControlsActive());
  EXPECT_EQ(in.button(InputButton::Reload), pressed());
}

TEST_F(ControlsModeTest, TheMouseStandsInForAFinger) {
  in.setMouseAsTouch(true);
  in.setTouchControlsMode(TouchControlsMode::On);
  Vec2 aim = widget(in.touchControls(), InputButton::Aim)->screen.center();
  frame({InputEvent::mouseDown(MouseButton::Left, aim)});
  EXPECT_EQ(in.button(InputButton::Aim), pressed());
  EXPECT_EQ(in.button(InputButton::Fire), idle()) << "the left button no longer fires";
  ASSERT_EQ(in.touchCount(), 1);
  frame({InputEvent::mouseUp(MouseButton::Left, aim)});
  EXPECT_EQ(in.button(InputButton::Aim), released());

  // Dragging on the look area looks through the touch path, not as mouse look too.
  frame({InputEvent::mouseDown(MouseButton::Left, {1200, 300})});
  // Touch look and mouse look both give 0.1 per pixel at this size, so counting the drag twice
  // would read 6.0.
  frame({InputEvent::mouseMotion({30, 0}, {1230, 300})});
  EXPECT_NEAR(ax(InputAxis::MouseX), 3.0f, 1e-4f);
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Moved);
  frame({InputEvent::mouseMotion({30, 0}, {1260, 300})});
  in.setMouseAsTouch(false);  // switching back lets go of the mouse's finger
  frame();
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.touchControls().lookArea().active);
}

}  // namespace
}  // namespace ql
