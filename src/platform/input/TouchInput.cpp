/*
 * Merges all input sources into one stable snapshot per frame. push() only queues; beginFrame()
 * replays the queue into per-source state, compares the merged button state after each event to
 * catch presses, then publishes buttons and finally axes. Accumulated motion and press marks are
 * cleared before the replay, while held keys, pads and fingers carry over from frame to frame.
 * Fingers pass through the touch list first and reach the on-screen controls only if the list
 * accepts them. Settings may change between frames, and their effect on buttons and axes shows at
 * the next beginFrame().
 */
#include "platform/input/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/InputBindings.h"

namespace ql {

namespace {
constexpr float kMaxFrameTime = 0.25f;
constexpr float kTapRadiusReference = 60.0f;

std::size_t index(InputButton b) { return static_cast<std::size_t>(b); }
std::size_t index(InputAxis a) { return static_cast<std::size_t>(a); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The input with the larger deflection wins, so a resting stick never masks a pressed key.
float strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

TouchInput::TouchInput() {
  sink_ = [](std::string_view m) {
    std::fprintf(stderr, "input: %.*s\n", static_cast<int>(m.size()), m.data());
  };
  // Run after the sink is set, since it can warn. It brings the control layout and the tap radius
  // in line with the default window size.
  setWindowSize(windowWidth_, windowHeight_);
}

void TouchInput::setMessageSink(MessageSink sink) {
  sink_ = sink ? std::move(sink) : [](std::string_view) {};
}

void TouchInput::warn(std::string_view message) const {
  if (sink_) sink_(message);
}

// The overflow flag limits the warning to one per frame; beginFrame() clears it when it takes the
// queue.
void TouchInput::push(const InputEvent& e) {
  if (queue_.size() >= kMaxQueuedEvents) {
    if (!queueOverflowed_)
      warn("more than 4096 input events in one frame; dropping the rest of this frame's events");
    queueOverflowed_ = true;
    return;
  }
  queue_.push_back(e);
}

void TouchInput::beginFrame(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // The cap bounds what one long stall can do: with the default 120 per second, a fully tilted
  // right stick turns the view by at most 30 in a frame. The input clock advances by the capped
  // step too.
  dt = std::min(dt, kMaxFrameTime);
  now_ += dt;

  touches_.beginFrame(now_);
  mouseDelta_ = {};
  wheelNotches_ = 0;
  pressedThisFrame_.fill(false);
  // Done before the queue is applied, so a mouse press waiting there can start a new finger under
  // the same reserved id.
  if (cancelMouseFinger_) fingerUp(kMouseFinger, mousePosition_, true);
  cancelMouseFinger_ = false;
  // Settings changed between frames (controls turned off, the mouse's meaning switched) may
  // have let go of buttons already.
  refreshLive();

  // Take the queue first: nothing applied below may push, but keep the loop safe if it does.
  std::vector<InputEvent> events;
  events.swap(queue_);
  queueOverflowed_ = false;
  // Refreshing after each event, not once at the end, is what catches a key that goes down and up
  // within one queue; the final state alone would show no press.
  for (const InputEvent& e : events) {
    apply(e);
    refreshLive();
  }

  for (int i = 0; i < kInputButtonCount; ++i) {
    auto b = static_cast<std::size_t>(i);
    // A press that came and went between two frames still shows as one frame held; its release
    // is seen the frame after.
    bool held = live_[b] || pressedThisFrame_[b];
    // Last frame's value must be read before the next line overwrites it. For a tap inside one
    // frame, that frame reads down and held, and the next reads up only. A button released and
    // pressed again within one frame reads down again without an up.
    bool wasHeld = buttons_[b].held;
    buttons_[b] = {pressedThisFrame_[b], held, wasHeld && !held};
  }
  updateAxes(dt);
}

void TouchInput::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      // The range check comes before the write because indexing a bitset out of range is
      // undefined.
      auto k = static_cast<std::size_t>(e.key);
      if (k < keys_.size() && e.key != Key::Unknown) keys_[k] = e.kind == K::KeyDown;
      break;
    }
    case K::MouseMotion:
      if (finite(e.position)) mousePosition_ = e.position;
      if (mouseAsTouch_) {
        if (mouseFingerDown_) fingerMove(kMouseFinger, mousePosition_);
      } else if (finite(e.delta)) {
        mouseDelta_ += e.delta;
      }
      break;
    case K::MouseDown:
    case K::MouseUp: {
      bool isDown = e.kind == K::MouseDown;
      if (finite(e.position)) mousePosition_ = e.position;
      if (mouseAsTouch_) {
        if (e.mouseButton != MouseButton::Left) break;
        if (isDown && !mouseFingerDown_) fingerDown(kMouseFinger, mousePosition_);
        if (!isDown && mouseFingerDown_) fingerUp(kMouseFinger, mousePosition_, false);
        // After a focus loss has cleared this flag, the late release of the mouse button finds no
        // finger to lift and is ignored.
        mouseFingerDown_ = isDown;
        break;
      }
      auto m = static_cast<std::size_t>(e.mouseButton);
      if (m < mouse_.size()) mouse_[m] = isDown;
      break;
    }
    case K::MouseWheel:
      if (!std::isfinite(e.value) || e.value == 0) break;
      // Notches add up for the scroll axis, but several wheel events in one frame still make a
      // single weapon change, since pulse() only sets a flag.
      wheelNotches_ += e.value;
      // The wheel zooms the orbiting third-person camera while the toggle is held; it must not
      // also change weapons then.
      if (!live_[index(InputButton::CameraToggle)])
        pulse(e.value > 0 ? InputButton::WeaponPrevious : InputButton::WeaponNext);
      break;
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp:
    case K::FingerCancel:
      // The mouse's reserved id is not available to real fingers.
      if (e.fingerId != kMouseFinger) applyFinger(e);
      break;
    case K::PadAxisMotion:
      applyPadAxis(e.padAxis, e.value);
      break;
    case K::PadDown:
    case K::PadUp: {
      auto p = static_cast<std::size_t>(e.padButton);
      if (p < pad_.size()) pad_[p] = e.kind == K::PadDown;
      break;
    }
    case K::PadRemoved:
      // All controllers share this one set of state, so removing one lets go of whatever any of
      // them held.
      pad_.reset();
      padAxes_.fill(0);
      rightTriggerDown_ = leftTriggerDown_ = false;
      break;
    case K::FocusLost:
      focused_ = false;
      // The refresh that follows this event finds no source held, so buttons held last frame read
      // as up in this one.
      releaseEverything();
      break;
    case K::FocusGained:
      focused_ = true;
      break;
    case K::Resized:
      setWindowSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
      break;
    case K::Quit:
      quitRequested_ = true;
      break;
  }
}

void TouchInput::applyFinger(const InputEvent& e) {
  std::int64_t raw = e.fingerId;
  using K = InputEvent::Kind;
  if (e.kind == K::FingerCancel) {
    // Handled before the position is looked at, because a canceled finger's position is not used.
    fingerUp(raw, {}, true);
    return;
  }
  Vec2 pos = e.position;
  // Uses the window size as of this point in the queue, so a resize queued earlier already counts.
  // In a 1920x1080 window, (0.5, 0.5) becomes (960, 540).
  if (e.space == CoordSpace::Normalized)
    pos = {pos.x * static_cast<float>(windowWidth_), pos.y * static_cast<float>(windowHeight_)};
  if (!finite(pos)) return;
  if (e.kind == K::FingerDown) {
    // Must precede fingerDown(): in Auto mode the controls are then already on, and the very first
    // finger can press a button or take the stick.
    touchScreenPresent();
    fingerDown(raw, pos);
  } else if (e.kind == K::FingerMove) {
    fingerMove(raw, pos);
  } else {
    fingerUp(raw, pos, false);
  }
}

void TouchInput::fingerDown(std::int64_t raw, Vec2 pos) {
  bool wasDown = touches_.idOf(raw).has_value();
  if (wasDown) controls_.fingerUp(raw);  // its lift was lost; the list ends it too
  if (touches_.down(raw, pos)) controls_.fingerDown(raw, pos);
}

void TouchInput::fingerMove(std::int64_t raw, Vec2 pos) {
  if (touches_.move(raw, pos)) controls_.fingerMove(raw, pos);
}

void TouchInput::fingerUp(std::int64_t raw, Vec2 pos, bool canceled) {
  if (!touches_.up(raw, pos, canceled)) return;
  // Only look travel gains from this, as the stick's value is zeroed by the lift below. A canceled
  // finger must skip it, since its position is a placeholder (0, 0) that would swing the view.
  if (!canceled) controls_.fingerMove(raw, pos);  // the last bit of travel still counts
  controls_.fingerUp(raw);
}

void TouchInput::applyPadAxis(PadAxis a, float v) {
  auto i = static_cast<std::size_t>(a);
  if (i >= padAxes_.size() || !std::isfinite(v)) return;
  bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  v = trigger ? clampf(v, 0, 1) : clampf(v, -1, 1);
  padAxes_[i] = v;
  // Two thresholds keep a trigger resting near one of them from flickering. With the defaults, 0.5
  // presses, falling to 0.4 still holds, and 0.34 lets go.
  auto hysteresis = [&](bool& state) {
    if (!state && v >= tuning_.triggerPress)
      state = true;
    else if (state && v < tuning_.triggerRelease)
      state = false;
  };
  if (a == PadAxis::RightTrigger) hysteresis(rightTriggerDown_);
  if (a == PadAxis::LeftTrigger) hysteresis(leftTriggerDown_);
}

// Leaves live_ and the published buttons alone, so that beginFrame() can still see what was held
// and report the releases.
void TouchInput::releaseEverything() {
  keys_.reset();
  mouse_.fill(false);
  pad_.reset();
  padAxes_.fill(0);
  rightTriggerDown_ = leftTriggerDown_ = false;
  mouseFingerDown_ = false;
  mouseDelta_ = {};
  wheelNotches_ = 0;
  pressedThisFrame_.fill(false);
  touches_.cancelAll();
  controls_.releaseAll();
  keyHorizontal_.reset();
  keyVertical_.reset();
}

// Rebuilt from scratch out of every source, so a button stays held until its last source lets go.
// One key or pad button can hold both its bound button and Submit.
std::array<bool, kInputButtonCount> TouchInput::sourcesHeld() const {
  std::array<bool, kInputButtonCount> held{};
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (!keys_[k]) continue;
    if (auto b = buttonForKey(static_cast<Key>(k))) held[index(*b)] = true;
    if (submits(static_cast<Key>(k))) held[index(InputButton::Submit)] = true;
  }
  for (std::size_t m = 0; m < mouse_.size(); ++m)
    if (mouse_[m])
      if (auto b = buttonForMouse(static_cast<MouseButton>(m))) held[index(*b)] = true;
  for (std::size_t p = 0; p < pad_.size(); ++p) {
    if (!pad_[p]) continue;
    if (auto b = buttonForPad(static_cast<PadButton>(p))) held[index(*b)] = true;
    if (submits(static_cast<PadButton>(p))) held[index(InputButton::Submit)] = true;
  }
  if (rightTriggerDown_) held[index(InputButton::Fire)] = true;
  if (leftTriggerDown_) held[index(InputButton::Aim)] = true;
  if (controls_.enabled())
    for (const TouchButtonWidget& w : controls_.buttons())
      if (w.pressed) held[index(w.button)] = true;
  return held;
}

// Only a change from no source to some source counts as a press: pulling the trigger while a key
// already holds Fire gives no second down.
void TouchInput::refreshLive() {
  std::array<bool, kInputButtonCount> now = sourcesHeld();
  for (std::size_t b = 0; b < now.size(); ++b)
    if (now[b] && !live_[b]) pressedThisFrame_[b] = true;
  live_ = now;
}

// For inputs with no held state, such as a wheel notch. The button reads down and held this frame
// and up in the next, unless something else holds it.
void TouchInput::pulse(InputButton b) { pressedThisFrame_[index(b)] = true; }

Vec2 TouchInput::padStick(PadAxis x, PadAxis y) const {
  // SDL-style sticks point y down; the game's axes point up.
  Vec2 v{padAxes_[static_cast<std::size_t>(x)], -padAxes_[static_cast<std::size_t>(y)]};
  // The dead zone applies to the stick's length, not to each axis, so direction is kept. With the
  // default 0.15, a tilt of 0.575 gives 0.425 / 0.85 = 0.5, and a corner at (1, 1) comes out with
  // length 1.
  float mag = v.length();
  float dz = clampf(tuning_.stickDeadZone, 0.0f, 0.95f);
  if (mag <= dz) return {};
  float m = std::min((mag - dz) / (1.0f - dz), 1.0f);
  return v * (m / mag);
}

void TouchInput::updateAxes(float dt) {
  bool right = false, left = false, fwd = false, back = false;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (!keys_[k]) continue;
    KeyMove m = moveForKey(static_cast<Key>(k));
    right = right || m.x > 0;
    left = left || m.x < 0;
    fwd = fwd || m.y > 0;
    back = back || m.y < 0;
  }
  // The ramps advance every frame even with no key down, which is how they return to rest.
  keyHorizontal_.update(right, left, dt);
  keyVertical_.update(fwd, back, dt);

  Vec2 move = padStick(PadAxis::LeftX, PadAxis::LeftY);
  Vec2 touchStick = controls_.enabled() ? controls_.stickValue() : Vec2{};
  // Each axis picks its own winner, so keys may steer sideways while a stick drives forward. Key
  // 0.5 against stick -0.8 gives -0.8; on a tie the keyboard wins.
  float h = strongest(strongest(keyHorizontal_.value(), move.x), touchStick.x);
  float v = strongest(strongest(keyVertical_.value(), move.y), touchStick.y);
  axes_[index(InputAxis::Horizontal)] = clampf(h, -1, 1);
  axes_[index(InputAxis::Vertical)] = clampf(v, -1, 1);

  // Look, in screen directions (y down) until the end.
  Vec2 look = mouseDelta_ * tuning_.mousePerPixel;
  look += controls_.takeLookDelta() * tuning_.touchPerReferencePixel;
  Vec2 stick = padStick(PadAxis::RightX, PadAxis::RightY);
  // Mouse and finger travel are already amounts for this frame, but a stick gives a rate and needs
  // dt: fully over at 60 frames per second, it adds 2 per frame. padStick() turned y up, so it is
  // flipped back here.
  look += Vec2{stick.x, -stick.y} * (tuning_.padPerSecond * dt);
  float speed = sensitivity_ / kDefaultSensitivity;
  axes_[index(InputAxis::MouseX)] = look.x * speed;
  // Moving the mouse up 10 pixels gives look.y = -1 at the default tuning, which reads as +1 at
  // sensitivity 3 and +1.5 at 4.5; invertY_ flips the sign.
  axes_[index(InputAxis::MouseY)] = -look.y * speed * (invertY_ ? -1.0f : 1.0f);
  axes_[index(InputAxis::MouseScrollWheel)] = wheelNotches_ * tuning_.scrollPerNotch;
}

float TouchInput::axis(InputAxis a) const {
  auto i = index(a);
  return i < axes_.size() ? axes_[i] : 0.0f;
}

float TouchInput::axis(std::string_view name) const {
  if (auto a = axisFromName(name)) return axis(*a);
  if (std::find(reportedAxisNames_.begin(), reportedAxisNames_.end(), name) == reportedAxisNames_.end()) {
    // Remembering the name keeps a component that asks every frame from flooding the sink. The
    // list is mutable because reading an axis is const.
    reportedAxisNames_.emplace_back(name);
    warn("no input axis named \"" + std::string(name) + "\"; it reads 0");
  }
  return 0.0f;
}

ButtonState TouchInput::button(InputButton b) const {
  auto i = index(b);
  return i < buttons_.size() ? buttons_[i] : ButtonState{};
}

const Touch* TouchInput::touch(int index) const {
  auto list = touches_.touches();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  // Points into the touch list, so it should not be kept past the next beginFrame().
  return &list[static_cast<std::size_t>(index)];
}

void TouchInput::setLookSensitivity(float stored) {
  if (stored == 0.0f) {
    sensitivity_ = kDefaultSensitivity;  // a fresh store has no slider value yet
  } else if (!std::isfinite(stored) || stored < 0) {
    warn("look sensitivity " + std::to_string(stored) + " is not a speed; using 3 (default)");
    sensitivity_ = kDefaultSensitivity;
  } else if (stored < kMinSensitivity || stored > kMaxSensitivity) {
    // A stored 0.4 becomes 1 and 8 becomes 5. The warning can print the result as an integer
    // because both limits are whole numbers.
    sensitivity_ = std::clamp(stored, kMinSensitivity, kMaxSensitivity);
    warn("look sensitivity " + std::to_string(stored) + " is outside the slider's 1 to 5; using " +
         std::to_string(static_cast<int>(sensitivity_)));
  } else {
    sensitivity_ = stored;
  }
}

// Switching twice before a frame runs keeps the pending cancel, since the flag is only ever added
// to here. A mouse button still physically down counts again only after a new press.
void TouchInput::setMouseAsTouch(bool on) {
  if (on == mouseAsTouch_) return;
  // Let go of whatever the mouse held under the old meaning; the finger is canceled at the
  // start of the next frame so that readers see it end.
  cancelMouseFinger_ = cancelMouseFinger_ || mouseFingerDown_;
  mouseFingerDown_ = false;
  mouse_.fill(false);
  mouseAsTouch_ = on;
}

// Auto leaves the controls as they are: coming from Off they stay hidden until a finger arrives,
// and coming from On they stay visible.
void TouchInput::setTouchControlsMode(TouchControlsMode mode) {
  controlsMode_ = mode;
  if (mode == TouchControlsMode::On) controls_.setEnabled(true);
  if (mode == TouchControlsMode::Off) controls_.setEnabled(false);
}

void TouchInput::touchScreenPresent() {
  if (controlsMode_ == TouchControlsMode::Auto) controls_.setEnabled(true);
}

void TouchInput::setWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    warn("window size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable; keeping " +
         std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_));
    return;
  }
  windowWidth_ = width;
  windowHeight_ = height;
  controls_.layout(width, height);
  // Keeps a tap the same size relative to the controls: a 1280x720 window has scale 2/3, so the
  // radius is 40 pixels.
  touches_.tapRadius = kTapRadiusReference * controls_.scale();
}

void TouchInput::setKeyboardRamp(float sensitivity, float gravity, bool snap) {
  // Both directions get the same ramp so that movement feels alike on each. A rate that is not
  // finite and positive falls back to 3.
  for (VirtualAxis* a : {&keyHorizontal_, &keyVertical_}) {
    a->sensitivity = std::isfinite(sensitivity) && sensitivity > 0 ? sensitivity : 3.0f;
    a->gravity = std::isfinite(gravity) && gravity > 0 ? gravity : 3.0f;
    a->snap = snap;
  }
}

}  // namespace ql
