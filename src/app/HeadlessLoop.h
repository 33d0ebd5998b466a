#pragma once
// The game without a window: fixed steps as fast as the CPU allows. Events queued here go
// through the same input phase as a window's: finger and mouse presses on a widget are taken by
// the widgets (laid out for a width x height window) and never reach the game; the rest is
// pushed into the touch-input layer. The scene is drawn over the null renderer once a second of
// steps, so the drawing paths run (and stay quiet) without a GPU while costing next to nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

namespace ql {

class Engine;
class NullRenderer;
class SceneRenderer;

struct HeadlessOptions {
  double seconds = 600;  // game seconds; the run ends there
  long frames = -1;      // when >= 0, the run also ends after this many frames
  int drawEvery = 60;    // frames between two draws over the null renderer (a second of steps)
};

class HeadlessLoop {
 public:
  // Hooks the input phase; make it before any scene asks for input.
  HeadlessLoop(Engine& engine, int width, int height);
  ~HeadlessLoop();
  HeadlessLoop(const HeadlessLoop&) = delete;
  HeadlessLoop& operator=(const HeadlessLoop&) = delete;

  void queue(const InputEvent& e);
  // Sees every event this loop routes, in order, as the frame's input phase takes it.
  void setRecorder(std::function<void(const InputEvent&)> recorder) { recorder_ = std::move(recorder); }

  // Steps until the limits of `options`, a stop request, the game quitting, or `finished`
  // answering true after a step. `afterStep` runs after every step (progress lines).
  void run(const HeadlessOptions& options, const std::atomic<bool>* stopRequested,
           const std::function<bool()>& finished, const std::function<void()>& afterStep);
  // One step of run(); false once the run is over (nothing is stepped then).
  bool step(const HeadlessOptions& options, const std::atomic<bool>* stopRequested,
            const std::function<bool()>& finished, const std::function<void()>& afterStep);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void routeQueued();
  bool routeToUi(const InputEvent& e, const UiLayout& layout);

  Engine& engine_;
  int width_, height_;
  std::unique_ptr<NullRenderer> null_;
  std::unique_ptr<SceneRenderer> scene_;
  UiPointer pointer_;
  UiLayout layout_;
  std::vector<InputEvent> queued_;
  std::vector<std::int64_t> fingers_;  // fingers the widgets took
  bool mouseTaken_ = false;
  std::function<void(const InputEvent&)> recorder_;
  std::shared_ptr<HeadlessLoop*> alive_;
};

}  // namespace ql
