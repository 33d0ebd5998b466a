// Real SDL event structs built by hand; translating them needs no SDL_Init.
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputTestFixture.h"
#include "platform/input/SdlInputBackend.h"

namespace ql {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat;
  // SDL stores the pressed state apart from the event type; deriving one from the other keeps the
  // two in agreement.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// which is the mouse's id, and SDL_TOUCH_MOUSEID there marks motion that SDL made from a touch.
// ValuesCarryOver relies on the fixed position (400, 300).
SDL_Event motion(Sint32 xrel, Sint32 yrel, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = 400;
  e.motion.y = 300;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

SDL_Event click(Uint32 type, Uint8 button, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = 10;
  e.button.y = 20;
  return e;
}

// x and y are fractions of the window, not pixels. SDL_MOUSE_TOUCHID as the device marks a touch
// that SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event padButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// The meaning of a and b depends on the window event: width and height for a size change, the new
// position for a move, nothing for a change of focus.
SDL_Event window(Uint8 what, Sint32 a = 0, Sint32 b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

SDL_Event wheel(Sint32 y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// Uses a new backend for each event, so no case can depend on an earlier one.
std::vector<InputEvent> translate(const SDL_Event& e) {
  SdlInputBackend backend;
  std::vector<InputEvent> out;
  backend.translate(e, out);
  return out;
}

using K = InputEvent::Kind;

TEST(SdlInputBackend, EachSdlEventBecomesOurEvent) {
  struct Case {
    const char* what;
    SDL_Event sdl;
    K kind;
  };
  const Case cases[] = {
      {"key down", key(SDL_KEYDOWN, SDL_SCANCODE_W), K::KeyDown},
      {"key up", key(SDL_KEYUP, SDL_SCANCODE_W), K::KeyUp},
      {"mouse motion", motion(5, -3), K::MouseMotion},
      {"mouse button", click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), K::MouseDown},
      {"wheel", wheel(1), K::MouseWheel},
      {"finger down", finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), K::FingerDown},
      {"finger motion", finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f), K::FingerMove},
      {"finger up", finger(SDL_FINGERUP, 77, 0.25f, 0.5f), K::FingerUp},
      {"controller axis", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 100), K::PadAxisMotion},
      {"controller button", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), K::PadDown},
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), K::FocusLost},
      {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), K::FocusGained},
      {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720), K::Resized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = translate(c.sdl);
    // Has to stop the test on failure, since out[0] must not be read from an empty list.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, c.kind);
  }
}

TEST(SdlInputBackend, EventsThatAreNotGameInputAreDropped) {
  struct Case {
    const char* what;
    SDL_Event sdl;
  };
  // SDL can report a touch a second time as a mouse event, and a mouse click as a touch. Letting
  // the mirrored one through would count a single gesture twice.
  const Case cases[] = {
      {"key repeat", key(SDL_KEYDOWN, SDL_SCANCODE_W, 1)},
      {"a key we do not use", key(SDL_KEYDOWN, SDL_SCANCODE_KP_5)},
      {"mouse motion mirrored from a touch", motion(5, 5, SDL_TOUCH_MOUSEID)},
      {"click mirrored from a touch", click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
      {"side mouse button", click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1)},
      {"touch mirrored from the mouse", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
      {"window moved", window(SDL_WINDOWEVENT_MOVED, 5, 5)},
      {"controller added without the controller subsystem",
       [] {
         // No SDL_Init has run, so there is no controller to open, and the backend has to stay
         // silent rather than announce one.
         SDL_Event e{};
         e.type = SDL_CONTROLLERDEVICEADDED;
         return e;
       }()},
  };
  for (const Case& c : cases) EXPECT_TRUE(translate(c.sdl).empty()) << c.what;
}

TEST(SdlInputBackend, ValuesCarryOver) {
  auto k = translate(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].key, Key::LeftShift);

  auto m = translate(motion(5, -3));
  ASSERT_EQ(m.size(), 1u);
  // The delta keeps SDL's sign, with y growing downwards; turning it round is left to TouchInput.
  EXPECT_EQ(m[0].delta, Vec2(5, -3));
  EXPECT_EQ(m[0].position, Vec2(400, 300));

  auto f = translate(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].fingerId, 77);
  // Fingers are passed on as fractions; TouchInput turns them into pixels with the window size it
  // was last told.
  EXPECT_EQ(f[0].space, CoordSpace::Normalized);
  EXPECT_EQ(f[0].position, Vec2(0.25f, 0.5f));

  struct AxisCase {
    Uint8 axis;
    Sint16 raw;
    PadAxis ours;
    float value;
  };
  // Raw values are divided by 32767, so 16384 becomes about 0.500015. The negative side is one
  // step longer: -32768 would come out slightly beyond -1 and has to be held at -1.
  const AxisCase axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1.0f},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAxis::LeftY, -1.0f},
      {SDL_CONTROLLER_AXIS_RIGHTX, 0, PadAxis::RightX, 0.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, PadAxis::RightTrigger, 16384.0f / 32767.0f},
  };
  for (const AxisCase& a : axes) {
    auto out = translate(padAxis(a.axis, a.raw));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].padAxis, a.ours);
    EXPECT_FLOAT_EQ(out[0].value, a.value);
  }

  // With the flipped direction the sign is turned round, so 2 becomes -2.
  auto w = translate(wheel(2, SDL_MOUSEWHEEL_FLIPPED));
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FLOAT_EQ(w[0].value, -2.0f);
}

TEST(SdlInputBackend, ScancodesByPositionNotByLayout) {
  struct Case {
    SDL_Scancode sc;
    Key key;
  };
  // SDL numbers the 0 key after 9, not before 1, so both ends of the digit row are tried as well
  // as 0 itself. A key without a counterpart maps to Unknown.
  const Case cases[] = {{SDL_SCANCODE_A, Key::A},
                        {SDL_SCANCODE_Z, Key::Z},
                        {SDL_SCANCODE_1, Key::Num1},
                        {SDL_SCANCODE_9, Key::Num9},
                        {SDL_SCANCODE_0, Key::Num0},
                        {SDL_SCANCODE_ESCAPE, Key::Escape},
                        {SDL_SCANCODE_F12, Key::F12},
                        {SDL_SCANCODE_RSHIFT, Key::RightShift},
                        {SDL_SCANCODE_UNKNOWN, Key::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(SdlInputBackend::keyFromScancode(c.sc), c.key) << keyName(c.key);
}

// The desktop and phone controls end to end: SDL structs in, the frame's input out.
class SdlToFrameTest : public InputTest {
 protected:
  // Puts all the given events into one frame. The backend member is kept between calls, unlike the
  // one in translate above, so a test can span several frames.
  void sdlFrame(std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    // translate adds to the end of out, which lets several SDL events share one list in their
    // original order.
    for (const SDL_Event& e : events) backend.translate(e, out);
    for (const InputEvent& e : out) in.push(e);
    in.beginFrame(kDt);
  }
  SdlInputBackend backend;
};

TEST_F(SdlToFrameTest, KeyboardAndMouseMoveLookAndFire) {
  sdlFrame({key(SDL_KEYDOWN, SDL_SCANCODE_W), motion(20, -10), click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)});
  EXPECT_GT(ax(InputAxis::Vertical), 0.0f);
  // Both axes scale by 0.1 per count: 20 gives 2.0, and -10 gives 1.0 because upward mouse
  // movement counts as positive.
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseX), 2.0f);
  EXPECT_FLOAT_EQ(ax(InputAxis::MouseY), 1.0f);
  EXPECT_EQ(in.button(InputButton::Fire), pressed());
  sdlFrame({key(SDL_KEYDOWN, SDL_SCANCODE_V)});
  EXPECT_EQ(in.button(InputButton::CameraToggle), pressed());
  // No key or button release is sent. Losing the focus alone has to let go of everything held, or
  // Fire would stay down while the window is away.
  sdlFrame({window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(in.button(InputButton::Fire), released());
  EXPECT_EQ(in.button(InputButton::CameraToggle), released());
}

TEST_F(SdlToFrameTest, ControllerMovesLooksAndFires) {
  // SDL reports a stick pushed up as negative y, so -32768 has to arrive as Vertical +1.
  sdlFrame({padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
            padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_FLOAT_EQ(ax(InputAxis::Vertical), 1.0f);
  // Full deflection for one frame turns the view as much as the 20-count mouse move in the test
  // above.
  EXPECT_NEAR(ax(InputAxis::MouseX), 2.0f, 1e-4f);
  EXPECT_EQ(in.button(InputButton::Fire), pressed());
  EXPECT_EQ(in.button(InputButton::Jump), pressed());
}

TEST_F(SdlToFrameTest, FingersOnAResizedWindowDriveTheOnScreenControls) {
  sdlFrame({window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720), finger(SDL_FINGERDOWN, 1, 0.15f, 0.7f),
            finger(SDL_FINGERDOWN, 2, 0.7f, 0.3f)});
  EXPECT_TRUE(in.touchControlsActive());
  ASSERT_EQ(in.touchCount(), 2);
  // 0.15 * 1280 = 192 and 0.7 * 720 = 504, using the size from the resize event in the same frame.
  EXPECT_NEAR(in.touch(0)->position.x, 192.0f, 1e-3f);
  EXPECT_NEAR(in.touch(0)->position.y, 504.0f, 1e-3f);
  // Thumb right by the stick's full travel (140 reference px = 93.3 px at 720p); look finger
  // right by 32 px = 48 reference px.
  sdlFrame({finger(SDL_FINGERMOTION, 1, 0.15f + 93.34f / 1280.0f, 0.7f),
            finger(SDL_FINGERMOTION, 2, 0.7f + 32.0f / 1280.0f, 0.3f)});
  // The thumb moved 93.34 px, a hair more than the full travel of 93.33 px, so rounding cannot
  // leave the axis noticeably short of 1.
  EXPECT_NEAR(ax(InputAxis::Horizontal), 1.0f, 1e-3f);
  // At 720p one reference pixel is 2/3 of a real one, so 32 / (2/3) = 48, and at 0.1 per reference
  // pixel that makes 4.8.
  EXPECT_NEAR(ax(InputAxis::MouseX), 4.8f, 1e-2f);
}

}  // namespace
}  // namespace ql
