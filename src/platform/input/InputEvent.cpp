/*
 * Builds the input events that backends hand on, one factory for each kind, and names keys for
 * display or logs. Each factory starts from make(), which sets the kind and leaves the other
 * fields at their header defaults, then fills in just the fields that kind uses. A reader must
 * therefore look at kind first, since an unused field holds a default that looks like real data.
 * Values are stored as given, without clamping or checking.
 */
#include "platform/input/InputEvent.h"

#include <iterator>

namespace ql {

namespace {
// A default InputEvent has kind Quit, so an event built without setting the kind would read as a
// request to quit.
InputEvent make(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}
// The position means nothing without its space: (0.5, 0.5) is the middle of the window when
// normalized but lies in the top left pixel otherwise.
InputEvent finger(InputEvent::Kind kind, std::int64_t id, Vec2 pos, CoordSpace space) {
  InputEvent e = make(kind);
  e.fingerId = id;
  e.position = pos;
  e.space = space;
  return e;
}
}  // namespace

InputEvent InputEvent::keyDown(Key k) {
  InputEvent e = make(Kind::KeyDown);
  e.key = k;
  return e;
}
InputEvent InputEvent::keyUp(Key k) {
  InputEvent e = make(Kind::KeyUp);
  e.key = k;
  return e;
}
InputEvent InputEvent::mouseMotion(Vec2 delta, Vec2 position) {
  InputEvent e = make(Kind::MouseMotion);
  e.delta = delta;
  e.position = position;
  return e;
}
InputEvent InputEvent::mouseDown(MouseButton b, Vec2 position) {
  InputEvent e = make(Kind::MouseDown);
  e.mouseButton = b;
  e.position = position;
  return e;
}
InputEvent InputEvent::mouseUp(MouseButton b, Vec2 position) {
  InputEvent e = make(Kind::MouseUp);
  e.mouseButton = b;
  e.position = position;
  return e;
}
InputEvent InputEvent::mouseWheel(float notches) {
  InputEvent e = make(Kind::MouseWheel);
  e.value = notches;
  return e;
}
InputEvent InputEvent::fingerDown(std::int64_t id, Vec2 pos, CoordSpace space) {
  return finger(Kind::FingerDown, id, pos, space);
}
InputEvent InputEvent::fingerMove(std::int64_t id, Vec2 pos, CoordSpace space) {
  return finger(Kind::FingerMove, id, pos, space);
}
InputEvent InputEvent::fingerUp(std::int64_t id, Vec2 pos, CoordSpace space) {
  return finger(Kind::FingerUp, id, pos, space);
}
// Carries only the finger's id; position stays at its default and must not be taken as the place
// where the touch ended.
InputEvent InputEvent::fingerCancel(std::int64_t id) {
  InputEvent e = make(Kind::FingerCancel);
  e.fingerId = id;
  return e;
}
InputEvent InputEvent::padAxisMotion(PadAxis a, float value) {
  InputEvent e = make(Kind::PadAxisMotion);
  e.padAxis = a;
  e.value = value;
  return e;
}
InputEvent InputEvent::padDown(PadButton b) {
  InputEvent e = make(Kind::PadDown);
  e.padButton = b;
  return e;
}
InputEvent InputEvent::padUp(PadButton b) {
  InputEvent e = make(Kind::PadUp);
  e.padButton = b;
  return e;
}
InputEvent InputEvent::padRemoved() { return make(Kind::PadRemoved); }
InputEvent InputEvent::focusLost() { return make(Kind::FocusLost); }
InputEvent InputEvent::focusGained() { return make(Kind::FocusGained); }
// Reuses position for the size, so a 1280 by 720 window arrives as (1280, 720) and must not be
// read as a pointer position.
InputEvent InputEvent::resized(int width, int height) {
  InputEvent e = make(Kind::Resized);
  e.position = {static_cast<float>(width), static_cast<float>(height)};
  return e;
}
InputEvent InputEvent::quit() { return make(Kind::Quit); }

std::string_view keyName(Key k) {
  // Indexed by the Key value, so the order must follow the enum: Num0 has value 27, and entry 27
  // is "0".
  static constexpr std::string_view kNames[] = {
      "Unknown", "A",         "B",         "C",          "D",        "E",         "F",       "G",
      "H",       "I",         "J",         "K",          "L",        "M",         "N",       "O",
      "P",       "Q",         "R",         "S",          "T",        "U",         "V",       "W",
      "X",       "Y",         "Z",         "0",          "1",        "2",         "3",       "4",
      "5",       "6",         "7",         "8",          "9",        "Space",     "Escape",  "Enter",
      "Tab",     "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
      "Up",      "Down",      "Left",      "Right",      "F1",       "F2",        "F3",      "F4",
      "F5",      "F6",        "F7",        "F8",         "F9",       "F10",       "F11",     "F12"};
  // Catches a key added without a name, but not two names in the wrong order.
  static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
  auto i = static_cast<std::size_t>(k);
  // Key::Count and values cast from beyond the enum also end up as "Unknown" instead of reading
  // past the table.
  return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

}  // namespace ql
