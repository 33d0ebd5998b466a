#pragma once
// One raw input happening, as a backend (SDL, a test, the bot) reports it. The touch-input layer
// queues these and applies them in order at the start of the next frame, so every source goes
// through the same path and a replay of the same events gives the same frames.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace ql {

// Physical keys (by position, so WASD stays under the left hand on any keyboard layout).
// clang-format off
enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Escape, Enter, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

// Controller sticks report -1..1 (x right, y down as the hardware does); triggers 0..1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// South, East, West, North are A, B, X, Y on the usual layout.
enum class PadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// Finger coordinates come either in window pixels or normalized 0..1 over the window (SDL's form).
enum class CoordSpace : std::uint8_t { Pixels, Normalized };

struct InputEvent {
  enum class Kind : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseMotion,  // delta = relative motion in pixels, position = pointer position
    MouseDown,
    MouseUp,
    MouseWheel,  // value = notches, positive away from the user
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    PadAxisMotion,  // padAxis, value
    PadDown,
    PadUp,
    PadRemoved,  // the controller went away: its sticks and buttons let go
    FocusLost,
    FocusGained,
    Resized,  // position = new window size in pixels
    Quit,
  };

  Kind kind = Kind::Quit;
  Key key = Key::Unknown;
  MouseButton mouseButton = MouseButton::Left;
  PadAxis padAxis = PadAxis::LeftX;
  PadButton padButton = PadButton::South;
  CoordSpace space = CoordSpace::Pixels;
  std::int64_t fingerId = 0;
  Vec2 position;
  Vec2 delta;
  float value = 0;

  static InputEvent keyDown(Key k);
  static InputEvent keyUp(Key k);
  static InputEvent mouseMotion(Vec2 delta, Vec2 position = {});
  static InputEvent mouseDown(MouseButton b, Vec2 position = {});
  static InputEvent mouseUp(MouseButton b, Vec2 position = {});
  static InputEvent mouseWheel(float notches);
  static InputEvent fingerDown(std::int64_t id, Vec2 pos, CoordSpace space = CoordSpace::Pixels);
  static InputEvent fingerMove(std::int64_t id, Vec2 pos, CoordSpace space = CoordSpace::Pixels);
  static InputEvent fingerUp(std::int64_t id, Vec2 pos, CoordSpace space = CoordSpace::Pixels);
  static InputEvent fingerCancel(std::int64_t id);
  static InputEvent padAxisMotion(PadAxis a, float value);
  static InputEvent padDown(PadButton b);
  static InputEvent padUp(PadButton b);
  static InputEvent padRemoved();
  static InputEvent focusLost();
  static InputEvent focusGained();
  static InputEvent resized(int width, int height);
  static InputEvent quit();
};

std::string_view keyName(Key k);

}  // namespace ql
