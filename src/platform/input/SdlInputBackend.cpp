/*
 * Connects SDL to the input layer: pump() drains SDL's event queue, translate() turns each SDL
 * event into at most one InputEvent, and the results go to TouchInput in the order they arrived.
 * The helpers map SDL's codes to the game's enums, and whatever has no counterpart is dropped.
 * Translation is not free of side effects, because controller arrival and removal open and close
 * devices in impl_. Those device events have to pass through translate() for a controller to be
 * heard at all.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/input/TouchInput.h"

namespace ql {

struct SdlInputBackend::Impl {
  // Handles opened on arrival and owned here; each is closed on removal or, if the controller
  // subsystem is still up, in the destructor.
  std::vector<SDL_GameController*> controllers;
};

SdlInputBackend::SdlInputBackend() : impl_(std::make_unique<Impl>()) {}

SdlInputBackend::~SdlInputBackend() {
  // Once the controller subsystem is shut down (a closing window does that) the controllers are
  // gone with it.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
    for (SDL_GameController* c : impl_->controllers) SDL_GameControllerClose(c);
}

int SdlInputBackend::openControllers() const { return static_cast<int>(impl_->controllers.size()); }

// Letters, the digits 1 to 9 and F1 to F12 are contiguous both in SDL's scancodes and in Key, so
// an offset from the first of the run is enough: SDL_SCANCODE_C is A + 2 and gives Key::C.
// Reordering Key within such a run would silently remap the keyboard.
Key SdlInputBackend::keyFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // Zero can't join the digit range: SDL places it after 9, while Key has Num0 before Num1.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    // The keypad's Enter is folded into the main one here, so later layers can't tell the two
    // apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;  // Android's back key pauses like Esc
    default:
      return Key::Unknown;
  }
}

namespace {

// Returns false for other buttons, such as the side buttons, and leaves out unset, so callers must
// check the result before reading it.
bool mouseButton(Uint8 sdl, MouseButton& out) {
  switch (sdl) {
    case SDL_BUTTON_LEFT:
      out = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      out = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

// Same contract as mouseButton: out is written only when the result is true.
bool padAxis(Uint8 sdl, PadAxis& out) {
  switch (sdl) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

// SDL names the face buttons by letter and PadButton by position, so A becomes South and B becomes
// East.
bool padButton(Uint8 sdl, PadButton& out) {
  switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      out = PadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1, which
// the clamp brings back to -1. Triggers run from 0 to 32767 in SDL and so come out as 0 to 1.
float axisValue(Sint16 raw) { return clampf(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

Vec2 mouseAt(Sint32 x, Sint32 y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Mouse and finger events; SDL's mirrors of one as the other are dropped.
void translatePointer(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL mirrors touches as mouse events; the finger events already carry them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back(
          InputEvent::mouseMotion({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)},
                                  mouseAt(e.motion.x, e.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton b;
      // b has no value until mouseButton succeeds, so this return must stay ahead of its first
      // use.
      if (e.button.which == SDL_TOUCH_MOUSEID || !mouseButton(e.button.button, b)) return;
      Vec2 at = mouseAt(e.button.x, e.button.y);
      out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(b, at)
                                                  : InputEvent::mouseUp(b, at));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Whole notches are the starting value; older SDL versions offer nothing finer.
      float notches = static_cast<float>(e.wheel.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
      // Smooth wheels and touchpads report fractions here, for example 0.25 while the whole count
      // is still 0. A zero leaves the whole count in place.
      if (e.wheel.preciseY != 0.0f) notches = e.wheel.preciseY;
#endif
      // With flipped (natural) scrolling SDL reports the opposite sign; negating keeps positive as
      // away from the user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A purely sideways scroll has no vertical part and produces no event.
      if (notches != 0.0f) out.push_back(InputEvent::mouseWheel(notches));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // And the other way round: mouse clicks mirrored as touches are not fingers.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window, unlike the mouse's window
      // coordinates, which is why the events below are marked Normalized.
      Vec2 at{e.tfinger.x, e.tfinger.y};
      if (e.type == SDL_FINGERDOWN)
        out.push_back(InputEvent::fingerDown(id, at, CoordSpace::Normalized));
      else if (e.type == SDL_FINGERMOTION)
        out.push_back(InputEvent::fingerMove(id, at, CoordSpace::Normalized));
      else
        out.push_back(InputEvent::fingerUp(id, at, CoordSpace::Normalized));
      return;
    }
    default:
      return;
  }
}

void translateWindow(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      out.push_back(InputEvent::focusLost());
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.push_back(InputEvent::focusGained());
      return;
    // SDL sends this for size changes made by the program as well as by the user, whereas
    // SDL_WINDOWEVENT_RESIZED covers only outside changes. data1 is the width and data2 the
    // height.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.push_back(InputEvent::resized(e.window.data1, e.window.data2));
      return;
    default:
      return;
  }
}

}  // namespace

// Appends to out without clearing it, so the caller decides when to start afresh. Repeats,
// unmapped codes and mirrored pointer events append nothing.
void SdlInputBackend::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat != 0) return;  // held keys are tracked by state, not by repeats
      Key k = keyFromScancode(e.key.keysym.scancode);
      // Unmapped keys stop here, so they can't reach the input layer as a shared Unknown key whose
      // presses and releases would mix.
      if (k == Key::Unknown) return;
      out.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      translatePointer(e, out);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      // a is read only after padAxis has set it. No dead zone is applied, so small readings from a
      // resting stick pass through.
      if (padAxis(e.caxis.axis, a)) out.push_back(InputEvent::padAxisMotion(a, axisValue(e.caxis.value)));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (!padButton(e.cbutton.button, b)) return;
      out.push_back(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::padDown(b) : InputEvent::padUp(b));
      return;
    }
    // SDL also sends this for controllers already plugged in when the subsystem starts, so no
    // separate scan is needed at startup.
    case SDL_CONTROLLERDEVICEADDED: {
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
      // For an added device, which is an index into the current device list; for a removed one it
      // is an instance id. The two numbers are not interchangeable.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        impl_->controllers.push_back(c);
      else
        std::fprintf(stderr, "input: controller %d could not be opened: %s\n", e.cdevice.which,
                     SDL_GetError());
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& list = impl_->controllers;
      auto it = std::find_if(list.begin(), list.end(), [&](SDL_GameController* c) {
        // Matches by instance id, which stays with a controller for as long as it is connected,
        // while device indices shift as others come and go.
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
      });
      if (it != list.end()) {
        // Closing comes before erasing because the list holds the only copy of the handle kept
        // here.
        SDL_GameControllerClose(*it);
        list.erase(it);
      }
      // Sent even when no open controller matched. The event names no device, so receivers can't
      // tell which of several controllers left.
      out.push_back(InputEvent::padRemoved());
      return;
    }
    case SDL_WINDOWEVENT:
      translateWindow(e, out);
      return;
    // Mobile systems announce a move to the background this way; it becomes the same focusLost
    // that a desktop window gives, so later code handles one case.
    case SDL_APP_WILLENTERBACKGROUND:
      out.push_back(InputEvent::focusLost());
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      out.push_back(InputEvent::focusGained());
      return;
    case SDL_QUIT:
      out.push_back(InputEvent::quit());
      return;
    default:
      return;
  }
}

// Reads until SDL's queue is empty and returns the number of SDL events taken, including those
// that translated to nothing. A positive result therefore doesn't mean that input was pushed.
int SdlInputBackend::pump(TouchInput& input) {
  // Without SDL's event subsystem there is nothing to poll, and the result is the same as for an
  // empty queue.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return 0;
  std::vector<InputEvent> events;
  SDL_Event e;
  int read = 0;
  while (SDL_PollEvent(&e) != 0) {
    ++read;
    // translate() appends, so without this clear the events from earlier rounds would be pushed
    // again. Clearing one vector also lets its storage be reused across the loop.
    events.clear();
    translate(e, events);
    for (const InputEvent& ie : events) input.push(ie);
  }
  return read;
}

}  // namespace ql
