/*
 * Drives the engine step by step without a window and feeds it input. Events wait in a queue until
 * the engine's input hook calls routeQueued(), which offers finger and mouse events to the widgets
 * and pushes whatever they refuse into the touch layer. step() checks the limits, steps the
 * engine, draws now and then over the null renderer and asks the callbacks whether to go on; run()
 * just repeats it.
 */
#include "app/HeadlessLoop.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"

namespace ql {

namespace {

constexpr std::int64_t kMouse = TouchInput::kMouseFinger;

// Normalized positions run over the window's size: x 0.5 in a 1280 pixel wide window is pixel 640.
Vec2 pixelsOf(const InputEvent& e, int w, int h) {
  if (e.space == CoordSpace::Normalized)
    return {e.position.x * static_cast<float>(w), e.position.y * static_cast<float>(h)};
  return e.position;
}

}  // namespace

HeadlessLoop::HeadlessLoop(Engine& engine, int width, int height)
    : engine_(engine),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      null_(std::make_unique<NullRenderer>(width_, height_)),
      scene_(std::make_unique<SceneRenderer>(*null_, engine.assetsDir())),
      alive_(std::make_shared<HeadlessLoop*>(this)) {
  // The hook holds a weak pointer, so if the engine still calls it after the loop is gone, it
  // finds nothing and does nothing.
  std::weak_ptr<HeadlessLoop*> self = alive_;
  engine_.addInputHook([self] {
    if (auto s = self.lock(); s && *s) (*s)->routeQueued();
  });
  InputFrame::of(engine_).touch().setWindowSize(width_, height_);
}

HeadlessLoop::~HeadlessLoop() {
  *alive_ = nullptr;
  // The scene renderer was built over *null_, so it goes first.
  scene_.reset();
}

void HeadlessLoop::queue(const InputEvent& e) {
  // At the touch layer's own limit further events are dropped, which keeps an undrained queue
  // bounded.
  if (queued_.size() < TouchInput::kMaxQueuedEvents) queued_.push_back(e);
}

bool HeadlessLoop::routeToUi(const InputEvent& e, const UiLayout& layout) {
  using K = InputEvent::Kind;
  const Vec2 p = pixelsOf(e, width_, height_);
  switch (e.kind) {
    case K::FingerDown:
      if (!pointer_.press(e.fingerId, p, layout)) return false;
      // Remembered so that this finger's later moves and its lift are matched to the widgets, not
      // to the game.
      fingers_.push_back(e.fingerId);
      return true;
    case K::MouseDown:
      if (e.mouseButton != MouseButton::Left || !pointer_.press(kMouse, p, layout)) return false;
      mouseTaken_ = true;
      return true;
    case K::MouseMotion:
      return pointer_.owns(kMouse) && pointer_.move(kMouse, p, layout);
    case K::MouseUp:
      // A release is kept from the game only if its press was; otherwise the game would never see
      // the button come up.
      if (e.mouseButton != MouseButton::Left || !mouseTaken_) return false;
      mouseTaken_ = false;
      pointer_.release(kMouse, p, layout);
      return true;
    case K::FingerMove:
    case K::FingerUp:
    case K::FingerCancel: {
      auto it = std::find(fingers_.begin(), fingers_.end(), e.fingerId);
      if (it == fingers_.end()) return false;
      if (e.kind == K::FingerMove) return pointer_.move(e.fingerId, p, layout);
      fingers_.erase(it);
      if (e.kind == K::FingerUp)
        pointer_.release(e.fingerId, p, layout);
      else
        pointer_.cancel(e.fingerId);
      return true;
    }
    default:
      return false;
  }
}

void HeadlessLoop::routeQueued() {
  if (queued_.empty()) return;
  TouchInput& touch = InputFrame::of(engine_).touch();
  std::vector<InputEvent> events;
  // The queue is emptied before routing, so an event queued meanwhile waits for the next call.
  events.swap(queued_);
  // The widgets as they stand at the start of this frame; laid out only when a pointer needs them.
  bool laidOut = false;
  for (const InputEvent& e : events) {
    // Recorded before routing, so taps that the widgets take are in the recording too.
    if (recorder_) recorder_(e);
    const bool pointer = e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::FingerMove ||
                         e.kind == InputEvent::Kind::FingerUp || e.kind == InputEvent::Kind::FingerCancel ||
                         e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp ||
                         (e.kind == InputEvent::Kind::MouseMotion && pointer_.owns(kMouse));
    if (pointer && !laidOut) {
      layout_.build(engine_, CanvasScaler::forWindow(width_, height_));
      laidOut = true;
    }
    if (!pointer || !routeToUi(e, layout_)) touch.push(e);
  }
}

void HeadlessLoop::run(const HeadlessOptions& o, const std::atomic<bool>* stop,
                       const std::function<bool()>& finished, const std::function<void()>& afterStep) {
  while (step(o, stop, finished, afterStep)) {
  }
}

// The checks before the step keep a finished run from stepping again. With no frame limit, a scene
// at time scale 0 is given up once unscaled time passes four times the limit plus 60: 2460 seconds
// for the default 600.
bool HeadlessLoop::step(const HeadlessOptions& o, const std::atomic<bool>* stop,
                        const std::function<bool()>& finished, const std::function<void()>& afterStep) {
  if ((stop && stop->load()) || engine_.app().quitRequested()) return false;
  // Taken before the step, so a limit of 3 steps frames 0, 1 and 2, and frame 0 is drawn.
  const long frame = static_cast<long>(engine_.time().frameCount);
  // Either limit ends the run, whichever comes first.
  if (o.frames >= 0 && frame >= o.frames) return false;
  // The small margin stops rounding in the summed time from adding one more step.
  if (engine_.time().time + 1e-9 >= o.seconds) return false;
  engine_.step();
  if (frame % std::max(1, o.drawEvery) == 0) scene_->draw(engine_);
  if (afterStep) afterStep();
  if (finished && finished()) return false;
  // A scene that stands still forever (paused at time scale 0) would never reach the end time.
  return !(o.frames < 0 && engine_.time().timeScale == 0.0f &&
           engine_.time().unscaledTime > o.seconds * 4 + 60);
}

}  // namespace ql
