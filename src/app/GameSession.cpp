#include "app/GameSession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/PageProbe.h"
#include "app/SnapshotPrefsBackend.h"
#include "app/WindowLoop.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentDamage.h"
#include "platform/core/Engine.h"
#include "platform/core/UserFolders.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/web/BrowserPage.h"

namespace ql {

namespace {

// The display the window would open on: a desktop session, SDL's offscreen driver, or the page.
bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* x = std::getenv(v); x && *x) return true;
  return false;
#endif
}

// Whether `path` can be written, found before playing rather than after; a file made only to
// find out goes again.
bool canWrite(const std::string& path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  const bool ok = static_cast<bool>(std::ofstream(path, std::ios::app));
  if (ok && !existed) std::filesystem::remove(path, ec);
  return ok;
}

}  // namespace

// The backend's lines for the whole run: kept until the engine's log stands, then passed on.
struct GameSession::LogRelay {
  Log* log = nullptr;
  std::vector<std::string> early;
  void write(std::string_view line) {
    if (log)
      log->write(line);
    else
      early.emplace_back(line);
  }
};

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

struct GameSession::PendingWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> gl;
};

GameSession::~GameSession() {
  // The loops hold the engine; they go first.
  window_.reset();
  quiet_.reset();
  bot_.reset();
  engine_.reset();
}

std::unique_ptr<GameSession> GameSession::start(const CommandLine& options, const std::atomic<bool>* stop,
                                                int& exitCode) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->stop_ = stop;
  exitCode = 0;
  if (!s->open(options, exitCode)) return nullptr;
  return s;
}

bool GameSession::open(const CommandLine& given, int& exitCode) {
  // A replay restarts the recorded run: its seed, its level or scene, its switches, headless.
  opt_ = given;
  replaying_ = !opt_.replay.empty();
  recording_ = !opt_.record.empty();
  if (replaying_) {
    std::string err;
    if (!Replay::load(opt_.replay, replay_, err)) {
      std::cerr << "qline: " << oneLine(err) << "\n";
      exitCode = 2;
      return false;
    }
    opt_.headless = true;
    opt_.screenshot.clear();
    opt_.bot = false;
    opt_.seed = replay_.seed;
    opt_.god = replay_.god;
    opt_.scene = replay_.scene;
    if (replay_.level >= 0)
      opt_.level = replay_.level;
    else
      opt_.level.reset();
    if (replay_.secondsLimit > 0)
      opt_.seconds = replay_.secondsLimit;
    else
      opt_.seconds.reset();
    if (replay_.frameLimit > 0)
      opt_.frames = replay_.frameLimit;
    else
      opt_.frames.reset();
    // A run that was stopped from outside ends where it ended.
    if (replay_.endedFrame > 0 && (!opt_.frames || replay_.endedFrame < *opt_.frames))
      opt_.frames = replay_.endedFrame;
    viewW_ = replay_.width;
    viewH_ = replay_.height;
  }
  for (const auto& [path, what] :
       {std::pair{opt_.record, "replay file"}, std::pair{opt_.screenshot, "screenshot"}}) {
    if (!path.empty() && !canWrite(path)) {
      std::cerr << "qline: cannot write the " << what << " " << path << "\n";
      exitCode = 2;
      return false;
    }
  }
  if (!openWindow(exitCode) || !openEngine(exitCode)) return false;
  hookInput();
  return loadFirstScene(exitCode);
}

bool GameSession::openWindow(int& exitCode) {
  // A screenshot needs drawing; without a display it draws on SDL's offscreen driver.
  windowWanted_ = !opt_.headless || !opt_.screenshot.empty();
  if (!windowWanted_) return true;
  if (!opt_.screenshot.empty() && !displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  pending_ = std::make_unique<PendingWindow>();
  std::string why;
  if (!displayAvailable()) {
    why = "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen)";
  } else {
    WindowDesc wd;
    wd.hidden = !opt_.screenshot.empty();
    wd.vsync = opt_.screenshot.empty();
#ifdef __EMSCRIPTEN__
    wd.api = GraphicsApi::Gles30;
#endif
    pending_->window = Window::create(wd, why);
    if (pending_->window) {
      pending_->gl = GlRenderer::create(*pending_->window, why);
      if (!pending_->gl) pending_->window.reset();
    }
  }
  if (!pending_->window) {
    pending_.reset();
    if (!opt_.screenshot.empty()) {
      std::cerr << "qline: cannot draw the screenshot: " << why << "\n";
      exitCode = 1;
      return false;
    }
    std::cerr << "qline: " << why << ": playing headless.\n";
  }
  return true;
}

bool GameSession::openEngine(int& exitCode) {
  const bool headless = pending_ == nullptr;
  std::string dataNote;
  const std::string dataDir = opt_.dataDir.empty() ? GameApp::defaultDataDir(&dataNote) : opt_.dataDir;
  EngineConfig cfg;
  std::string noAssets;
  cfg.assetsDir = GameApp::assetsDir(&noAssets);
  if (cfg.assetsDir.empty()) {
    std::cerr << "qline: " << noAssets << "\n";
    exitCode = 1;
    return false;
  }
  cfg.seed = opt_.seed;
  // A replay plays on a copy of the progress it was recorded from and leaves the player's alone.
  relay_ = std::make_shared<LogRelay>();
  if (!dataNote.empty()) relay_->write(dataNote);
  PrefsOpening opening;
  std::unique_ptr<SnapshotPrefsBackend> backend;
  if (replaying_) {
    backend = std::make_unique<SnapshotPrefsBackend>(replay_.store);
  } else {
    std::shared_ptr<LogRelay> relay = relay_;
    backend = std::make_unique<SnapshotPrefsBackend>(makeSqlitePrefsBackend(
        dataDir, [relay](std::string_view l) { relay->write(l); }, &opening));
  }
  if (opening.access == PrefsAccess::InUse) {
    // Two copies on one folder would each write back what they read at the start.
    std::cerr << "qline: " << oneLine(opening.message) << "\n";
    if (pending_) Window::showMessage("Quarantine Line", opening.message, pending_->window.get());
    exitCode = 1;
    return false;
  }
  // What the player should know about their progress, shown across a window's top as well.
  const std::string& news = !opening.message.empty() ? opening.message : dataNote;
  notice_ = news.rfind("prefs: ", 0) == 0 ? news.substr(7) : news;
  snapshot_ = backend.get();
  cfg.prefsBackend = std::move(backend);
  engine_ = std::make_unique<Engine>(std::move(cfg));
  Engine& engine = *engine_;

  if (!opt_.logFile.empty()) {
    logFile_ = std::make_unique<std::ofstream>(opt_.logFile, std::ios::app);
    if (!*logFile_) {
      std::cerr << "qline: cannot write the log file " << opt_.logFile << "\n";
      exitCode = 2;
      return false;
    }
  }
  std::ofstream* lf = logFile_.get();
  // A person at the window does not want the debug log on the terminal; headless runs do, and so
  // does the browser's console (where only a developer looks).
  const bool toStderr = headless || browser::inBrowser();
  engine.log().setCapture(false);
  engine.log().addSink([lf, toStderr](double t, std::string_view line) {
    std::string s = Log::format(t, line);
    if (toStderr) std::cerr << s << "\n";
    if (lf) *lf << s << "\n" << std::flush;
  });
  relay_->log = &engine.log();
  for (const std::string& l : relay_->early) engine.log().write(l);
  relay_->early.clear();

  damage_ = &engine.setService(std::make_shared<ContentDamage>());
  AdsSdkConfigLoad ads = loadAdsSdkConfig(engine.assetsDir() + "/config/ads.json");
  if (!ads.error.empty()) engine.log().write(ads.error);
  // Headless, nobody can press the house ad's close control: let the stand-in close it itself.
  // A screenshot run has nobody either. (The close comes on real time; a level's result is
  // settled before its advert opens, so it cannot change the result.)
  if ((headless || !opt_.screenshot.empty()) && ads.config.autoCloseMs == 0) ads.config.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads.config));

  // Sound: the default output in a window (it falls back to silence with one log line), the null
  // device headless and for screenshots. The clips are cached once for the user, not per data
  // folder; the browser keeps them in memory: its storage is for the player's progress.
#ifdef __EMSCRIPTEN__
  const std::string clipCache;
#else
  const std::string clipCache = resolveUserFolders().soundCache();
#endif
  if (!headless && opt_.screenshot.empty()) {
    Log* log = &engine.log();
    AudioDevice dev = AudioDevice::openDefault([log](std::string_view l) { log->write(l); });
    installAudioServices(engine, &dev, clipCache);
  } else {
    installAudioServices(engine, nullptr, clipCache);
  }
  return true;
}

void GameSession::hookInput() {
  Engine& engine = *engine_;
  // The run's own input phase comes first: the ads stand-in raises what is due (where it has no
  // worker), the bot (or the replay) says what is pressed, then the loop routes it with the
  // devices' events, then the input layer starts its frame.
  if (opt_.bot) {
    BotOptions bo;
    bo.seed = opt_.seed;
    bo.skill = BotSkill::named(opt_.botSkill).value_or(BotSkill::sharp());
    bo.attract = pending_ != nullptr;
    bot_ = std::make_unique<Bot>(bo);
  }
  engine.addInputHook([this] {
    Engine& e = *engine_;
    if (AdsSdk* sdk = e.service<AdsSdk>()) sdk->pump();
    const std::uint64_t f = frame_++;
    // --god: the kit's own switch on whichever player the scene has.
    if (opt_.god)
      if (PlayerVitals* v = PlayerVitals::instance.get()) v->invulnerable = true;
    events_.clear();
    if (replaying_) {
      if (nextReplayFrame_ < replay_.frames.size() && replay_.frames[nextReplayFrame_].frame == f)
        events_ = replay_.frames[nextReplayFrame_++].events;
    } else if (bot_) {
      const int w = window_ ? window_->scene().renderer().width() : quiet_->width();
      const int h = window_ ? window_->scene().renderer().height() : quiet_->height();
      bot_->think(e, botView_, w, h, events_);
    }
    for (const InputEvent& ev : events_) {
      if (window_)
        window_->queue(ev);
      else if (quiet_)
        quiet_->queue(ev);
    }
  });
  auto recorder = [this](const InputEvent& e) {
    if (recording_) record_.add(frame_ - 1, e);
  };
  // Outgoing addresses (rate us, more games, privacy policy) reach the system's opener only from a
  // window; the application has already refused anything but a plain web address.
  if (pending_) {
    engine.app().setURLOpener([&engine](const std::string& url) {
      if (!Window::openUrl(url)) engine.log().write("Could not open " + url);
    });
    window_ = std::make_unique<WindowLoop>(engine, std::move(pending_->window), std::move(pending_->gl));
    window_->setRecorder(recorder);
    if (!notice_.empty()) window_->showNotice(notice_);
    pending_.reset();
  } else {
    engine.app().setURLOpener(
        [&engine](const std::string& url) { engine.log().write("Open address: " + url); });
    quiet_ = std::make_unique<HeadlessLoop>(engine, viewW_, viewH_);
    quiet_->setRecorder(recorder);
  }
}

bool GameSession::loadFirstScene(int& exitCode) {
  Engine& engine = *engine_;
  std::string scene = opt_.scene;
  if (opt_.level) {
    engine.prefs().setInt(keys::CurrentLevel, *opt_.level);
    scene = std::string(levelSceneName(*opt_.level));
  }
  if (recording_) {
    record_.seed = opt_.seed;
    record_.level = opt_.level ? *opt_.level : -1;
    record_.scene = scene;
    record_.god = opt_.god;
    record_.secondsLimit = opt_.seconds ? *opt_.seconds : -1;
    record_.frameLimit = opt_.frames ? *opt_.frames : -1;
    record_.width = window_ ? window_->scene().renderer().width() : viewW_;
    record_.height = window_ ? window_->scene().renderer().height() : viewH_;
    record_.contentHash = Replay::hashContent(engine.assetsDir());
    record_.store = snapshot_->start();
  }
  if (replaying_) {
    const std::string now = Replay::hashContent(engine.assetsDir());
    if (now != replay_.contentHash)
      std::cerr << "qline: the game's content changed since " << opt_.replay << " was recorded (content "
                << replay_.contentHash << ", now " << now << "); it may play differently.\n";
  }
  std::string err;
  if (!engine.loadSceneNow(scene, &err) || damage_->reported()) {
    std::cerr << "qline: " << oneLine(damage_->reported() ? damage_->line() : err) << "\n";
    exitCode = 1;
    return false;
  }
  run_.begin(engine, opt_.level ? *opt_.level : -1);

  if (window_) {
    WindowLoopOptions wo;
    wo.screenshot = opt_.screenshot;
    wo.frames = opt_.frames ? *opt_.frames : (opt_.screenshot.empty() ? -1 : 1);
    wo.seconds = opt_.seconds ? *opt_.seconds : -1;
    wo.fixedSteps = !opt_.screenshot.empty();
    window_->setAfterStep([this] { run_.update(*engine_); });
    window_->begin(wo);
  } else {
    headlessOptions_.seconds = opt_.seconds ? *opt_.seconds : (opt_.frames ? 1e300 : 600.0);
    headlessOptions_.frames = opt_.frames ? *opt_.frames : -1;
  }
  return true;
}

bool GameSession::frame(double budgetMs, double& idleSeconds) {
  idleSeconds = 0;
  using Clock = std::chrono::steady_clock;
  if (window_) {
    const auto start = Clock::now();
    const bool more = window_->frame(stop_, idleSeconds);
    times_.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return more && !damage_->reported();
  }
  const auto until = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
  auto finished = [this] { return run_.update(*engine_); };
  auto progress = [this] {
    if (engine_->time().time + 1e-9 < nextProgress_) return;
    std::cerr << run_.progressLine(*engine_) << "\n";
    nextProgress_ += 10.0;
  };
  do {
    if (!quiet_->step(headlessOptions_, stop_, finished, progress) || damage_->reported()) return false;
  } while (budgetMs < 0 || Clock::now() < until);
  return true;
}

void GameSession::pageHidden() {
  if (window_) window_->queue(InputEvent::focusLost());
  engine_->commitPrefs();
}

void GameSession::pageShown() {
  if (window_) window_->queue(InputEvent::focusGained());
}

std::string GameSession::probe(const std::string& request) {
  return probeGame(*engine_, window_.get(), times_, request);
}

bool GameSession::tapWidget(const std::string& path) {
  if (!window_) return false;
  for (const UiNode& n : window_->scene().ui().nodes()) {
    const std::string p = n.object->path();
    const bool ends = p.size() > path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                      p[p.size() - path.size() - 1] == '/';
    if (p != path && !ends) continue;
    const Vec2 at{n.windowRect.x + n.windowRect.w / 2, n.windowRect.y + n.windowRect.h / 2};
    constexpr std::int64_t kFinger = 77;
    window_->queue(InputEvent::fingerDown(kFinger, at));
    window_->queue(InputEvent::fingerUp(kFinger, at));
    return true;
  }
  return false;
}

void GameSession::stopAfter(long moreFrames) {
  if (window_) window_->stopAfter(moreFrames);
}

std::uint64_t GameSession::storeCommits() const { return snapshot_ ? snapshot_->commits() : 0; }

int GameSession::finish() {
  int code = window_ ? window_->end() : 0;
  Engine& engine = *engine_;
  const bool saved = engine.prefs().commit();
  const long stepped = static_cast<long>(engine.time().frameCount);
  const bool interrupted =
      (stop_ && stop_->load()) || (replaying_ && replay_.endedFrame > 0 && stepped >= replay_.endedFrame &&
                                   replay_.result.find(" outcome=interrupted ") != std::string::npos);
  const std::string result = run_.resultLine(engine, interrupted);
  std::cout << result << std::endl;
  if (damage_->reported()) {
    // Content the game cannot do without, found when a later scene loaded: as for a bad scene.
    std::cerr << "qline: " << oneLine(damage_->line()) << "\n";
    if (window_) Window::showMessage("Quarantine Line", damage_->line(), &window_->window());
    code = code ? code : 1;
  }
  if (!saved) {
    // The reward of this run, or whatever else changed, exists only in memory now.
    const std::string line =
        "progress of this session could not be saved: " + oneLine(engine.prefs().failure());
    engine.log().write(line);
    std::cerr << "qline: " << line << "\n";
    if (window_) Window::showMessage("Quarantine Line", line, &window_->window());
    code = code ? code : 1;
  }
  if (recording_) {
    record_.result = result;
    record_.endedFrame = stepped;
    std::string err;
    if (!record_.save(opt_.record, err)) {
      std::cerr << "qline: " << oneLine(err) << "\n";
      code = code ? code : 1;
    }
  }
  if (replaying_) {
    if (result == replay_.result) {
      std::cout << "REPLAY same" << std::endl;
    } else {
      std::cout << "REPLAY different (recorded: " << (replay_.result.empty() ? "no result" : replay_.result)
                << ")" << std::endl;
      code = 1;
    }
  }
  return code;
}

}  // namespace ql
