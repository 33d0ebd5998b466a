#pragma once
// The frame's input as the game reads it: named axes, the touch list and the game buttons.
// Every source (keyboard, mouse, controller, fingers and the on-screen controls they drive)
// arrives as InputEvent through push(); beginFrame() applies the queue in order at the start
// of the frame's input phase, so a frame never changes under the components reading it, and
// tests, replays and the bot drive the game exactly as a person does.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputNames.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchList.h"
#include "platform/input/VirtualAxis.h"

namespace ql {

// How raw motion becomes look axes, before the sensitivity setting scales the result.
struct LookTuning {
  float mousePerPixel = 0.1f;           // "Mouse X/Y" per pixel of mouse motion
  float touchPerReferencePixel = 0.1f;  // per 1920x1080-reference pixel of look-finger travel
  float padPerSecond = 120.0f;          // per second with the right stick fully over
  float stickDeadZone = 0.15f;          // controller sticks, fraction of full travel
  float scrollPerNotch = 0.1f;          // "Mouse Scroll Wheel" per wheel notch
  float triggerPress = 0.5f;            // trigger travel that presses fire or aim...
  float triggerRelease = 0.35f;         // ...and the travel it must fall under to let go
};

enum class TouchControlsMode : std::uint8_t {
  Auto,  // off until the first real finger touches the screen, then on
  On,
  Off,
};

class TouchInput {
 public:
  using MessageSink = std::function<void(std::string_view)>;

  static constexpr float kDefaultSensitivity = 3.0f;  // the stored value that means 1x speed
  // The settings slider's range: a stored value outside it is brought back in, so a tiny one
  // cannot leave the view unable to turn.
  static constexpr float kMinSensitivity = 1.0f;
  static constexpr float kMaxSensitivity = 5.0f;
  static constexpr std::size_t kMaxQueuedEvents = 4096;
  // Raw finger id the mouse uses when it stands in for a finger.
  static constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

  TouchInput();

  // Queues one event for the next beginFrame().
  void push(const InputEvent& e);
  // Starts the frame's input: applies every queued event in order and works out the axes,
  // buttons and touches for this frame. dt is the frame's unscaled step in seconds (a negative
  // or non-finite dt counts as 0; more than 0.25 s counts as 0.25 s).
  void beginFrame(float dt);

  float axis(InputAxis a) const;
  // By the names the game uses ("Horizontal", "Mouse X", ...); an unknown name reads 0 and is
  // reported once.
  float axis(std::string_view name) const;

  ButtonState button(InputButton b) const;
  bool down(InputButton b) const { return button(b).down; }
  bool held(InputButton b) const { return button(b).held; }
  bool up(InputButton b) const { return button(b).up; }

  std::span<const Touch> touches() const { return touches_.touches(); }
  int touchCount() const { return static_cast<int>(touches_.touches().size()); }
  // Null when index is not in 0..touchCount()-1.
  const Touch* touch(int index) const;

  Vec2 mousePosition() const { return mousePosition_; }
  bool focused() const { return focused_; }
  bool quitRequested() const { return quitRequested_; }
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  float time() const { return now_; }  // unscaled seconds of input frames so far

  // --- settings ---
  // The stored look sensitivity, where 3.0 is the default speed and the speed is linear in it.
  // 0 (never set) means the default; negative or non-finite values are reported and read as the
  // default; other values outside kMinSensitivity..kMaxSensitivity are reported and clamped.
  void setLookSensitivity(float stored);
  float lookSensitivity() const { return sensitivity_; }
  void setInvertY(bool on) { invertY_ = on; }
  bool invertY() const { return invertY_; }
  // The left mouse button acts as a finger (touch list and on-screen controls) instead of
  // firing, and mouse motion no longer looks. Lets the touch screens be tried on a desktop.
  void setMouseAsTouch(bool on);
  bool mouseAsTouch() const { return mouseAsTouch_; }
  void setTouchControlsMode(TouchControlsMode mode);
  // The screen takes fingers (a finger touched it anywhere, even a widget, or the device says it
  // is a touch screen): in Auto mode the on-screen controls show from now on.
  void touchScreenPresent();
  TouchControlsMode touchControlsMode() const { return controlsMode_; }
  bool touchControlsActive() const { return controls_.enabled(); }
  void setWindowSize(int width, int height);
  // Keyboard movement ramp: units per second toward a pressed key and back to rest.
  void setKeyboardRamp(float sensitivity, float gravity, bool snap);
  LookTuning& tuning() { return tuning_; }
  const LookTuning& tuning() const { return tuning_; }

  TouchControls& touchControls() { return controls_; }
  const TouchControls& touchControls() const { return controls_; }

  // Where the layer's one-line complaints go (default: standard error).
  void setMessageSink(MessageSink sink);

 private:
  void apply(const InputEvent& e);
  void applyFinger(const InputEvent& e);
  void fingerDown(std::int64_t raw, Vec2 pos);
  void fingerMove(std::int64_t raw, Vec2 pos);
  void fingerUp(std::int64_t raw, Vec2 pos, bool canceled);
  void applyPadAxis(PadAxis a, float v);
  void releaseEverything();
  void refreshLive();
  std::array<bool, kInputButtonCount> sourcesHeld() const;
  void pulse(InputButton b);
  void updateAxes(float dt);
  Vec2 padStick(PadAxis x, PadAxis y) const;
  void warn(std::string_view message) const;

  std::vector<InputEvent> queue_;
  bool queueOverflowed_ = false;

  float now_ = 0;
  bool focused_ = true;
  bool quitRequested_ = false;
  int windowWidth_ = 1920, windowHeight_ = 1080;
  Vec2 mousePosition_;

  // Source state, as the events left it.
  std::bitset<static_cast<std::size_t>(Key::Count)> keys_;
  std::array<bool, static_cast<std::size_t>(MouseButton::Count)> mouse_{};
  std::bitset<static_cast<std::size_t>(PadButton::Count)> pad_;
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> padAxes_{};
  bool rightTriggerDown_ = false, leftTriggerDown_ = false;
  bool mouseFingerDown_ = false;
  bool cancelMouseFinger_ = false;

  // Per-frame accumulators.
  Vec2 mouseDelta_;
  float wheelNotches_ = 0;
  std::array<bool, kInputButtonCount> live_{};
  std::array<bool, kInputButtonCount> pressedThisFrame_{};

  // The frame as readers see it.
  std::array<ButtonState, kInputButtonCount> buttons_{};
  std::array<float, kInputAxisCount> axes_{};

  VirtualAxis keyHorizontal_, keyVertical_;
  TouchList touches_;
  TouchControls controls_;
  TouchControlsMode controlsMode_ = TouchControlsMode::Auto;
  LookTuning tuning_;
  float sensitivity_ = kDefaultSensitivity;
  bool invertY_ = false;
  bool mouseAsTouch_ = false;

  MessageSink sink_;
  mutable std::vector<std::string> reportedAxisNames_;
};

}  // namespace ql
