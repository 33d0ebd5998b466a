#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/AdsOverlay.h"
#include "app/TouchControlsOverlay.h"
#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelShortcuts.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/web/BrowserPage.h"

namespace ql {

namespace {

constexpr std::int64_t kMouse = TouchInput::kMouseFinger;

bool isPress(InputEvent::Kind k) {
  return k == InputEvent::Kind::MouseDown || k == InputEvent::Kind::FingerDown;
}

}  // namespace

WindowLoop::WindowLoop(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<GlRenderer> renderer)
    : engine_(engine),
      window_(std::move(window)),
      renderer_(std::move(renderer)),
      scene_(std::make_unique<SceneRenderer>(*renderer_, engine.assetsDir())),
      sdl_(std::make_unique<SdlInputBackend>()),
      ads_(std::make_unique<AdsOverlay>()),
      alive_(std::make_shared<WindowLoop*>(this)) {
  std::string why;
  if (!window_->startControllers(why)) engine_.log().write(why);
  hook_ = window_->addEventHook([this](const void* e) { onSdlEvent(e); });
  // Our routing runs in the frame's input phase before the input layer starts its frame, so
  // what the widgets keep never reaches the game, and clicks happen inside the frame.
  std::weak_ptr<WindowLoop*> self = alive_;
  engine_.addInputHook([self] {
    if (auto s = self.lock(); s && *s) (*s)->routeQueued();
  });
  InputFrame::of(engine_).touch().setWindowSize(renderer_->width(), renderer_->height());
  // A phone's page shows its on-screen controls before the first finger comes down, and draws
  // its dense screen within what its GPU can fill.
  if (browser::touchScreen()) InputFrame::of(engine_).touch().touchScreenPresent();
  if (browser::inBrowser()) renderer_->setPixelBudget(devicePixelBudget(browser::touchScreen()));
  pixelBudget_ = renderer_->pixelBudget();
}

WindowLoop::~WindowLoop() {
  *alive_ = nullptr;
  window_->setMouseCaptured(false);
  window_->removeEventHook(hook_);
  scene_.reset();
  renderer_.reset();  // before the context goes
  window_.reset();
}

void WindowLoop::onSdlEvent(const void* sdlEvent) {
  translated_.clear();
  sdl_->translate(*static_cast<const SDL_Event*>(sdlEvent), translated_);
  for (const InputEvent& e : translated_) {
    // Window matters, not game input.
    if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::F11) {
      window_->setFullscreen(!window_->fullscreen());
      continue;
    }
    // SDL gives the new size in window units; fingers and widgets work in the drawable's pixels,
    // which differ on dense screens (a phone's page at a pixel ratio of 2.6).
    if (e.kind == InputEvent::Kind::Resized) {
      queue(InputEvent::resized(renderer_->width(), renderer_->height()));
      continue;
    }
    queue(e);
  }
}

void WindowLoop::queue(const InputEvent& e) {
  if (queued_.size() < TouchInput::kMaxQueuedEvents) queued_.push_back(e);
  // Going away must not wait for the next step: a phone may stop us before it comes.
  if (e.kind == InputEvent::Kind::FocusLost && !background_) {
    background_ = true;
    pointer_.cancelAll();
    pauseLevel(engine_, false);
    engine_.commitPrefs();
  }
  if (e.kind == InputEvent::Kind::FocusGained) background_ = false;
}

Vec2 WindowLoop::pixelsOf(const InputEvent& e) const {
  const float dw = static_cast<float>(renderer_->width()), dh = static_cast<float>(renderer_->height());
  if (e.space == CoordSpace::Normalized) return {e.position.x * dw, e.position.y * dh};
  // SDL reports the mouse in window units, which differ from pixels on dense screens.
  float sx = window_->width() > 0 ? dw / window_->width() : 1.0f;
  float sy = window_->height() > 0 ? dh / window_->height() : 1.0f;
  return {e.position.x * sx, e.position.y * sy};
}

bool WindowLoop::routeToUi(const InputEvent& e) {
  using K = InputEvent::Kind;
  const int w = renderer_->width(), h = renderer_->height();
  AdsSdk* sdk = engine_.service<AdsSdk>();
  const bool mouse = e.kind == K::MouseDown || e.kind == K::MouseUp || e.kind == K::MouseMotion;
  // With the mouse held for looking, clicks are the gun's.
  if (mouse && window_->mouseCaptured()) return false;
  const std::size_t button = static_cast<std::size_t>(e.mouseButton);

  if (isPress(e.kind)) {
    const std::int64_t id = e.kind == K::MouseDown ? kMouse : e.fingerId;
    Vec2 p = pixelsOf(e);
    bool taken = sdk && ads_->press(*sdk, p, w, h);
    if (!taken && (e.kind == K::FingerDown || e.mouseButton == MouseButton::Left))
      taken = pointer_.press(id, p, scene_->ui());
    if (taken) {
      if (e.kind == K::MouseDown && button < 3) mouseSwallowed_[button] = true;
      if (e.kind == K::FingerDown) swallowedFingers_.push_back(id);
    }
    return taken;
  }
  if (e.kind == K::MouseMotion) {
    if (pointer_.owns(kMouse)) return pointer_.move(kMouse, pixelsOf(e), scene_->ui());
    return false;
  }
  if (e.kind == K::MouseUp) {
    if (button >= 3 || !mouseSwallowed_[button]) return false;
    mouseSwallowed_[button] = false;
    if (e.mouseButton == MouseButton::Left) pointer_.release(kMouse, pixelsOf(e), scene_->ui());
    return true;
  }
  if (e.kind == K::FingerMove || e.kind == K::FingerUp || e.kind == K::FingerCancel) {
    auto it = std::find(swallowedFingers_.begin(), swallowedFingers_.end(), e.fingerId);
    if (it == swallowedFingers_.end()) return false;
    if (e.kind == K::FingerMove) return pointer_.move(e.fingerId, pixelsOf(e), scene_->ui());
    swallowedFingers_.erase(it);
    if (e.kind == K::FingerUp)
      pointer_.release(e.fingerId, pixelsOf(e), scene_->ui());
    else
      pointer_.cancel(e.fingerId);
    return true;
  }
  if (e.kind == K::FocusLost) {
    pointer_.cancelAll();
    swallowedFingers_.clear();
    std::fill(std::begin(mouseSwallowed_), std::end(mouseSwallowed_), false);
  }
  return false;
}

void WindowLoop::routeQueued() {
  TouchInput& touch = InputFrame::of(engine_).touch();
  // Handlers may queue more (a click that opens a window); take this frame's list first.
  std::vector<InputEvent> events;
  events.swap(queued_);
  for (const InputEvent& e : events) {
    if (recorder_) recorder_(e);
    // A finger on a menu button says as much about the screen as one in the level.
    if (e.kind == InputEvent::Kind::FingerDown) touch.touchScreenPresent();
    const std::optional<MenuNav> nav = navInput_.translate(e);
    // Under a full-screen advert the level already stands still; Esc or Start there pauses nothing.
    const bool pauseKey = (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Escape) ||
                          (e.kind == InputEvent::Kind::PadDown && e.padButton == PadButton::Start);
    if (pauseKey && !adCovers()) togglePause(engine_);
    if (nav && navigateMenu(*nav, e)) continue;
    if (routeToUi(e)) {
      if (isPress(e.kind)) focus_.hide();  // the pointer took over from the keys
      continue;
    }
    // While a panel is up the mouse points at its buttons: moving it does not turn the view and
    // a click beside a button does not fire. A release still goes through, so nothing stays held.
    const bool pointing = e.kind == InputEvent::Kind::MouseMotion || e.kind == InputEvent::Kind::MouseDown ||
                          e.kind == InputEvent::Kind::MouseWheel;
    if (pointing && LevelShortcuts::panelUp()) continue;
    touch.push(e);
  }
}

bool WindowLoop::navigateMenu(MenuNav nav, const InputEvent& e) {
  if (adCovers()) return false;
  const GamePlayUIManager* m = GamePlayUIManager::instance.get();
  const bool inLevel = m && m->isActiveAndEnabled();
  // In play the arrows walk and A jumps; only a panel's buttons take them.
  if (inLevel && !LevelShortcuts::panelUp()) return false;
  const UiLayout& ui = scene_->ui();
  switch (nav) {
    case MenuNav::Back:
      if (!inLevel) return UiFocus::back(ui);
      // Esc has already paused or resumed; B resumes a paused level as Esc does. Other panels
      // (rate-us) go back through their back button.
      if (e.kind == InputEvent::Kind::PadDown && m->pause_pnl.get() && m->pause_pnl->activeSelf()) {
        togglePause(engine_);
        return true;
      }
      return UiFocus::back(ui);
    case MenuNav::Press:
      // A panel's main button answers Enter until the focus has been moved.
      if (inLevel && !focus_.focused(ui)) return false;
      return focus_.press(ui);
    case MenuNav::Up:
      return focus_.move(FocusMove::Up, ui);
    case MenuNav::Down:
      return focus_.move(FocusMove::Down, ui);
    case MenuNav::Left:
      return focus_.move(FocusMove::Left, ui);
    case MenuNav::Right:
      return focus_.move(FocusMove::Right, ui);
  }
  return false;
}

void WindowLoop::pauseLevel(Engine& engine, bool asTheButton) {
  GamePlayUIManager* m = GamePlayUIManager::instance.get();
  if (!m || !m->isActiveAndEnabled() || m->iscomplete || m->isfail) return;
  if (engine.time().timeScale <= 0.0f) return;  // already stopped (a panel is up)
  if (asTheButton)
    m->pause_fn();
  else
    m->pauseWithoutAd();
}

void WindowLoop::togglePause(Engine& engine) {
  GamePlayUIManager* m = GamePlayUIManager::instance.get();
  if (m && m->isActiveAndEnabled()) {
    if (GameObject* p = m->pause_pnl.get(); p && p->activeSelf()) {
      m->resume_fn();
      return;
    }
  }
  pauseLevel(engine, true);
}

MenuBackdrop* WindowLoop::backdrop() {
  // Searched again only when the scene changed (a scene load, objects made or switched).
  if (backdropVersion_ != engine_.sceneVersion()) {
    MenuBackdrop* b = engine_.findObjectOfType<MenuBackdrop>();
    backdrop_ = b;
    backdropVersion_ = engine_.sceneVersion();
  }
  MenuBackdrop* b = backdrop_.get();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

void WindowLoop::applySettings() {
  // The browser's first start picks the setting from the device; the player's choice holds after.
  if (browser::inBrowser() && engine_.prefs().getInt(keys::Graphics, -1) < 0)
    engine_.prefs().setInt(keys::Graphics, static_cast<int>(deviceQuality(browser::touchScreen())));
  const int g = engine_.prefs().getInt(keys::Graphics, 0);
  Quality q = g >= 0 && g <= 2 ? static_cast<Quality>(g) : Quality::Medium;
  long budget = pixelBudget_;
  // The menu's street is seen behind its buttons only: drawn at its own lower quality and within
  // its own pixel budget, and loaded the first time the menu is drawn (never headless).
  if (MenuBackdrop* b = backdrop(); b && b->show()) {
    q = static_cast<Quality>(std::clamp(b->quality, 0, static_cast<int>(q)));
    if (b->pixelBudget > 0) budget = budget > 0 ? std::min<long>(budget, b->pixelBudget) : b->pixelBudget;
  }
  scene_->setQuality(q);
  renderer_->setPixelBudget(budget);
  if (AudioDevice* dev = engine_.service<AudioDevice>()) {
    const bool muted = engine_.prefs().getInt(keys::Sound, 0) == 1;
    if (dev->mix().effectsMuted != muted) dev->setEffectsMuted(muted);
  }
}

void WindowLoop::pushListener() {
  AudioDevice* dev = engine_.service<AudioDevice>();
  const Camera* cam = Camera::main(engine_);
  if (!dev || !cam) return;
  ListenerState l;
  l.position = cam->transform().position();
  l.rotation = cam->transform().rotation();
  const float dt = engine_.time().deltaTime;
  const ListenerState& before = dev->listener();
  if (dt > 0) l.velocity = (l.position - before.position) / dt;
  // A teleport (respawn, new scene) is not a sonic boom.
  if (l.velocity.length() > 50.0f) l.velocity = {};
  dev->setListener(l);
}

bool WindowLoop::wantsMouseCaptured() const {
  const GamePlayUIManager* m = GamePlayUIManager::instance.get();
  const TouchInput& touch = InputFrame::of(engine_).touch();
  // A panel with buttons (the briefing runs with the clock going) needs the cursor to press them.
  return m && m->isActiveAndEnabled() && !background_ && engine_.time().timeScale > 0.0f &&
         !touch.touchControlsActive() && !touch.mouseAsTouch() && Camera::main(engine_) &&
         !LevelShortcuts::panelUp() && !adCovers();
}

void WindowLoop::updateMouseCapture() {
  const bool want = wantsMouseCaptured();
  // A browser takes Esc for itself: it ends the pointer lock and the page never sees the key.
  // Losing the lock the game still wants is that Esc, and pauses the level as Esc does.
  if (browser::inBrowser()) {
    const bool locked = browser::pointerLocked();
    if (pointerLockSeen_ && !locked && want && window_->mouseCaptured()) pauseLevel(engine_, true);
    pointerLockSeen_ = locked;
  }
  // (A pause just above changes what the game wants.) Some drivers (offscreen) have no relative
  // mode; the mouse then simply stays free.
  const bool wantNow = wantsMouseCaptured();
  if (wantNow != window_->mouseCaptured()) window_->setMouseCaptured(wantNow);
}

bool WindowLoop::adCovers() const {
  const AdsSdk* sdk = engine_.service<AdsSdk>();
  return sdk && sdk->screen().fullScreen.has_value();
}

void WindowLoop::stepGame() {
  if (!adCovers()) {
    engine_.step();
    return;
  }
  // The game stands still under a full-screen advert, as it would on a phone: a step with the
  // clock held (the advert's close control and the menus' unscaled time still work). The game's
  // own time scale comes back afterwards, unless the step set one itself (a level that loaded).
  const float scale = engine_.time().timeScale;
  engine_.setTimeScale(0);
  engine_.step();
  if (engine_.time().timeScale == 0.0f) engine_.setTimeScale(scale);
}

void WindowLoop::drawFrame() {
  applySettings();
  FrameDesc& f = scene_->frame();
  scene_->build(engine_, f);
  // The on-screen controls while a level plays (not over its panels or a paused game).
  const GamePlayUIManager* m = GamePlayUIManager::instance.get();
  AdsSdk* sdk = engine_.service<AdsSdk>();
  if (m && m->isActiveAndEnabled() && engine_.time().timeScale > 0.0f && !(sdk && sdk->screen().fullScreen) &&
      !LevelShortcuts::panelUp())
    touchOverlay_.draw(*renderer_, InputFrame::of(engine_).touch().touchControls(), scene_->ui(), f.overlay);
  if (sdk)
    ads_->draw(sdk->screen(), renderer_->width(), renderer_->height(), f.overlay,
               sdk->config().rewardedVideoMs);
  if (!notice_.empty() && Clock::now() < noticeUntil_) {
    const float w = static_cast<float>(renderer_->width());
    const float h = std::max(28.0f, static_cast<float>(renderer_->height()) * 0.055f);
    f.overlay.push_back(OverlayItem::filled({0, 0, w, h}, {0.08f, 0.08f, 0.10f, 0.88f}));
    f.overlay.push_back(OverlayItem::label({h * 0.3f, 0, w - h * 0.6f, h}, notice_, h * 0.5f,
                                           {1.0f, 0.86f, 0.55f, 1}, OverlayAlign::Centre));
  }
  renderer_->render(f);
}

void WindowLoop::showNotice(std::string line, double seconds) {
  notice_ = std::move(line);
  noticeUntil_ =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void WindowLoop::begin(const WindowLoopOptions& options) {
  options_ = options;
  owed_ = 0;
  drawn_ = 0;
  code_ = 0;
  last_ = Clock::now();
}

bool WindowLoop::frame(const std::atomic<bool>* stopRequested, double& idleSeconds) {
  const WindowLoopOptions& o = options_;
  const double dt = 1.0 / 60.0;
  idleSeconds = 0;
  if ((stopRequested && stopRequested->load()) || engine_.app().quitRequested() || window_->quitRequested())
    return false;
  window_->pumpEvents();
  // A page's canvas can change its pixel size without a window event (the browser settles the
  // page's size and density after the window opened): the fingers follow the drawable.
  if (renderer_->width() != touchW_ || renderer_->height() != touchH_) {
    touchW_ = renderer_->width();
    touchH_ = renderer_->height();
    InputFrame::of(engine_).touch().setWindowSize(touchW_, touchH_);
  }
  auto now = Clock::now();
  owed_ += std::min(0.25, std::chrono::duration<double>(now - last_).count());
  last_ = now;
  int steps = 0;
  if (o.fixedSteps) {
    steps = 1;
  } else if (!background_) {
    steps = static_cast<int>(owed_ / dt);
    if (steps > kMaxStepsPerFrame) {
      steps = kMaxStepsPerFrame;
      owed_ = 0;  // the rest of the hitch is let go
    } else {
      owed_ -= steps * dt;
    }
  } else {
    owed_ = 0;
  }
  for (int i = 0; i < steps; ++i) {
    pushListener();
    stepGame();
    if (afterStep_) afterStep_();
    if (o.seconds >= 0 && engine_.time().time + 1e-9 >= o.seconds) break;
  }
  updateMouseCapture();
  drawFrame();
  ++drawn_;
  const bool lastFrame = (o.frames >= 0 && drawn_ >= o.frames) ||
                         (o.seconds >= 0 && engine_.time().time + 1e-9 >= o.seconds) ||
                         engine_.app().quitRequested();
  if (lastFrame && !o.screenshot.empty()) {
    if (!renderer_->saveScreenshot(o.screenshot)) {
      std::cerr << "qline: could not save the screenshot " << o.screenshot << "\n";
      code_ = 1;
    }
  }
  window_->swap();
  if (lastFrame) return false;
  if (background_) {
    idleSeconds = 0.05;
  } else if (steps == 0 && !o.fixedSteps) {
    // Without vsync holding us, wait for the next step instead of drawing the same frame.
    idleSeconds = std::max(0.0, dt - owed_) * 0.9;
  }
  return true;
}

int WindowLoop::end() {
  engine_.commitPrefs();
  return code_;
}

int WindowLoop::run(const WindowLoopOptions& o, const std::atomic<bool>* stopRequested) {
  begin(o);
  double idle = 0;
  while (frame(stopRequested, idle))
    if (idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(idle));
  return end();
}

}  // namespace ql
