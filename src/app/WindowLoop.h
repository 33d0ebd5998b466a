#pragma once
// The game in a window: each drawn frame pumps the window's events into the input layer (taps
// on widgets and on the ads overlay are taken out first), steps the engine as many fixed steps
// as real time asks (at most kMaxStepsPerFrame, so a long hitch slows the game rather than
// spiralling), draws the scene and its widgets, and swaps. Losing focus or going to the
// background pauses a level and commits the store.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TouchControlsOverlay.h"
#include "game/menus/MenuBackdrop.h"
#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/input/MenuNavInput.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace ql {

class Engine;
class GlRenderer;
class SceneRenderer;
class SdlInputBackend;
class Window;
class AdsOverlay;

struct WindowLoopOptions {
  std::string screenshot;   // saved from the last frame, before its swap
  long frames = -1;         // frames to draw, -1: until quit
  double seconds = -1;      // game seconds to run, -1: until quit
  bool fixedSteps = false;  // one step per drawn frame whatever the clock says (screenshots)
};

class WindowLoop {
 public:
  static constexpr int kMaxStepsPerFrame = 5;

  // Takes over a window made by the caller (it must outlive nothing but this loop).
  WindowLoop(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<GlRenderer> renderer);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Runs until the window closes, the game quits, or the options' limits are reached. Returns
  // the exit code (non-zero when a screenshot could not be saved).
  int run(const WindowLoopOptions& options, const std::atomic<bool>* stopRequested);
  // The same loop one drawn frame at a time, for hosts that own the loop (the browser calls us
  // from its animation frames): begin, then frame until it answers false, then end for the exit
  // code. `idleSeconds` says how long a desktop loop may sleep before the next frame.
  void begin(const WindowLoopOptions& options);
  bool frame(const std::atomic<bool>* stopRequested, double& idleSeconds);
  int end();
  // Ends the run `moreFrames` drawn frames from now (the screenshot, if any, from the last).
  void stopAfter(long moreFrames) { options_.frames = drawn_ + moreFrames; }
  // Runs after every step (the run's outcome watch).
  void setAfterStep(std::function<void()> afterStep) { afterStep_ = std::move(afterStep); }

  // One event as the window delivered it, routed as the frame's input phase will route it
  // (tests feed these directly).
  void queue(const InputEvent& e);
  // The input phase's routing: ads, then widgets, then the game.
  void routeQueued();
  void drawFrame();
  // Sees every event the input phase routes, in order (recordings).
  void setRecorder(std::function<void(const InputEvent&)> recorder) { recorder_ = std::move(recorder); }
  // Whether the mouse should be held for looking now (a level in play, no panel or ad up); the
  // window may still be unable to hold it.
  bool wantsMouseCaptured() const;
  SceneRenderer& scene() { return *scene_; }
  Window& window() { return *window_; }
  // One line for the player across the top of the window for `seconds` of real time (saved
  // progress that cannot be written, say); a newer notice replaces the one shown.
  void showNotice(std::string line, double seconds = 12.0);
  const std::string& notice() const { return notice_; }

  // What Esc and losing focus do in a level: pause it, as its pause button does (Esc, with the
  // button's advert) or without the advert (focus lost: going away earns no advert).
  static void pauseLevel(Engine& engine, bool asTheButton);
  static void togglePause(Engine& engine);

 private:
  void onSdlEvent(const void* sdlEvent);
  bool routeToUi(const InputEvent& e);
  // Arrows, D-pad, stick, Enter, A, Esc and B on a menu or a level's panel; true when taken.
  bool navigateMenu(MenuNav nav, const InputEvent& e);
  void applySettings();
  MenuBackdrop* backdrop();
  void pushListener();
  void updateMouseCapture();
  bool adCovers() const;
  void stepGame();
  Vec2 pixelsOf(const InputEvent& e) const;

  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SdlInputBackend> sdl_;
  std::unique_ptr<AdsOverlay> ads_;
  TouchControlsOverlay touchOverlay_;
  UiPointer pointer_;
  UiFocus focus_;
  MenuNavInput navInput_;
  std::vector<InputEvent> translated_, queued_;
  std::vector<std::int64_t> swallowedFingers_;
  bool mouseSwallowed_[3] = {false, false, false};
  bool background_ = false;
  int hook_ = 0;
  std::function<void(const InputEvent&)> recorder_;
  std::function<void()> afterStep_;
  std::shared_ptr<WindowLoop*> alive_;  // the engine's input hook outlives us
  using Clock = std::chrono::steady_clock;
  WindowLoopOptions options_;
  double owed_ = 0;
  long drawn_ = 0;
  int touchW_ = 0, touchH_ = 0;   // the size the touch layer was last told
  bool pointerLockSeen_ = false;  // the browser held the pointer for us last frame
  int code_ = 0;
  Clock::time_point last_;
  std::string notice_;
  Clock::time_point noticeUntil_;
  long pixelBudget_ = 0;  // the device's own; the menu's backdrop may ask for less
  Ref<MenuBackdrop> backdrop_;
  std::uint64_t backdropVersion_ = ~std::uint64_t{0};
};

}  // namespace ql
