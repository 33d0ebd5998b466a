#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "app/WindowLoop.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void onStopSignal(int) { gStopRequested.store(true); }

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

std::string fmt2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

std::string GameApp::defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quarantine-line";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quarantine-line";
  return "quarantine-line-data";
}

std::string GameApp::assetsDir() {
  if (const char* a = std::getenv("QL_ASSETS_DIR"); a && *a) return a;
  return std::string(QL_SOURCE_DIR) + "/assets";
}

namespace {

// The display the window would open on: a desktop session, or SDL's offscreen driver.
bool displayAvailable() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* x = std::getenv(v); x && *x) return true;
  return false;
}

void printResult(Engine& engine) {
  int level = engine.prefs().getInt(keys::CurrentLevel, 0);
  if (level < 0 || level > 29) level = 0;
  std::cout << "RESULT level=" << level
            << " outcome=timeout kills=0 headshots=0 reward=0 game_seconds=" << fmt2(engine.time().time)
            << std::endl;
}

}  // namespace

int GameApp::run(const CommandLine& opt) {
  installSignalHandlers();
  // A screenshot needs drawing; without a display it draws on SDL's offscreen driver.
  const bool wantWindow = !opt.headless || !opt.screenshot.empty();
  if (!opt.screenshot.empty() && !displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> gl;
  if (wantWindow) {
    std::string why;
    if (!displayAvailable()) {
      why = "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen)";
    } else {
      WindowDesc wd;
      wd.hidden = !opt.screenshot.empty();
      wd.vsync = opt.screenshot.empty();
      window = Window::create(wd, why);
      if (window) {
        gl = GlRenderer::create(*window, why);
        if (!gl) window.reset();
      }
    }
    if (!window) {
      if (!opt.screenshot.empty()) {
        std::cerr << "qline: cannot draw the screenshot: " << why << "\n";
        return 1;
      }
      std::cerr << "qline: " << why << ": playing headless.\n";
    }
  }
  const bool headless = window == nullptr;

  // Lines the store logs while it opens, before the engine (and its log) exists.
  std::vector<std::string> early;
  std::string dataDir = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
  EngineConfig cfg;
  cfg.assetsDir = assetsDir();
  cfg.seed = opt.seed;
  cfg.prefsBackend = makeSqlitePrefsBackend(dataDir, [&early](std::string_view l) { early.emplace_back(l); });
  Engine engine(std::move(cfg));

  std::unique_ptr<std::ofstream> logFile;
  if (!opt.logFile.empty()) {
    logFile = std::make_unique<std::ofstream>(opt.logFile, std::ios::app);
    if (!*logFile) {
      std::cerr << "qline: cannot write the log file " << opt.logFile << "\n";
      return 2;
    }
  }
  std::ofstream* lf = logFile.get();
  // A person at the window does not want the debug log on the terminal; headless runs do.
  const bool toStderr = headless;
  engine.log().setCapture(false);
  engine.log().addSink([lf, toStderr](double t, std::string_view line) {
    std::string s = Log::format(t, line);
    if (toStderr) std::cerr << s << "\n";
    if (lf) *lf << s << "\n" << std::flush;
  });
  for (auto& l : early) engine.log().write(l);

  AdsSdkConfigLoad ads = loadAdsSdkConfig(engine.assetsDir() + "/config/ads.json");
  if (!ads.error.empty()) engine.log().write(ads.error);
  // Headless, nobody can press the house ad's close control: let the stand-in close it itself.
  // A screenshot run has nobody either.
  if ((headless || !opt.screenshot.empty()) && ads.config.autoCloseMs == 0) ads.config.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads.config));

  // Sound: the default output in a window (it falls back to silence with one log line), the null
  // device headless and for screenshots.
  const std::string clipCache = dataDir + "/clips";
  if (!headless && opt.screenshot.empty()) {
    Log* log = &engine.log();
    AudioDevice dev = AudioDevice::openDefault([log](std::string_view l) { log->write(l); });
    installAudioServices(engine, &dev, clipCache);
  } else {
    installAudioServices(engine, nullptr, clipCache);
  }

  // The window's loop must hook the input phase before any scene asks for input.
  std::unique_ptr<WindowLoop> loop;
  if (!headless) loop = std::make_unique<WindowLoop>(engine, std::move(window), std::move(gl));

  std::string scene = opt.scene;
  if (opt.level) {
    engine.prefs().setInt(keys::CurrentLevel, *opt.level);
    scene = std::string(levelSceneName(*opt.level));
  }
  std::string err;
  if (!engine.loadSceneNow(scene, &err)) {
    std::cerr << "qline: " << err << "\n";
    return 1;
  }

  int code = 0;
  if (loop) {
    WindowLoopOptions wo;
    wo.screenshot = opt.screenshot;
    wo.frames = opt.frames ? *opt.frames : (opt.screenshot.empty() ? -1 : 1);
    wo.seconds = opt.seconds ? *opt.seconds : -1;
    wo.fixedSteps = !opt.screenshot.empty();
    code = loop->run(wo, &gStopRequested);
    loop.reset();
  } else {
    code = runHeadless(engine, opt);
  }
  engine.commitPrefs();
  printResult(engine);
  return code;
}

int GameApp::runHeadless(Engine& engine, const CommandLine& opt) {
  // The same scene walk as the window, over the null renderer: statistics and text layout
  // without a GPU.
  NullRenderer null;
  SceneRenderer scene(null, engine.assetsDir());
  const double endTime = opt.seconds ? *opt.seconds : (opt.frames ? 1e300 : 600.0);
  const long endFrame = opt.frames ? *opt.frames : -1;
  double nextProgress = 10.0;
  while (!gStopRequested.load() && !engine.app().quitRequested()) {
    if (endFrame >= 0 && static_cast<long>(engine.time().frameCount) >= endFrame) break;
    if (endFrame < 0 && engine.time().time + 1e-9 >= endTime) break;
    engine.step();
    scene.draw(engine);
    if (engine.time().time + 1e-9 >= nextProgress) {
      std::cerr << "progress: game_seconds=" << fmt2(engine.time().time) << " scene=\""
                << engine.activeSceneName() << "\" objects=" << engine.objects().size() << "\n";
      nextProgress += 10.0;
    }
    // A scene that stands still forever (paused at time scale 0) would never reach the end time.
    if (endFrame < 0 && engine.time().timeScale == 0.0f && engine.time().unscaledTime > endTime * 4 + 60)
      break;
  }
  return 0;
}

}  // namespace ql
