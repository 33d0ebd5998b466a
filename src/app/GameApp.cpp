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

#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"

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

int GameApp::run(const CommandLine& opt) {
  if (!opt.headless) {
    std::cerr << "The window is not ready in this build: playing headless.\n";
  }
  installSignalHandlers();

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
  const bool toStderr = true;  // every run is headless for now
  engine.log().setCapture(false);
  engine.log().addSink([lf, toStderr](double t, std::string_view line) {
    std::string s = Log::format(t, line);
    if (toStderr) std::cerr << s << "\n";
    if (lf) *lf << s << "\n" << std::flush;
  });
  for (auto& l : early) engine.log().write(l);

  AdsSdkConfigLoad ads = loadAdsSdkConfig(engine.assetsDir() + "/config/ads.json");
  if (!ads.error.empty()) engine.log().write(ads.error);
  // Until the window draws the house-ad overlay with its close control, nobody can close a
  // full-screen ad: let the stand-in close it by itself.
  if (ads.config.autoCloseMs == 0) ads.config.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads.config));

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

  const double endTime = opt.seconds ? *opt.seconds : (opt.frames ? 1e300 : 600.0);
  const long endFrame = opt.frames ? *opt.frames : -1;
  double nextProgress = 10.0;
  while (!gStopRequested.load() && !engine.app().quitRequested()) {
    if (endFrame >= 0 && static_cast<long>(engine.time().frameCount) >= endFrame) break;
    if (endFrame < 0 && engine.time().time + 1e-9 >= endTime) break;
    engine.step();
    if (engine.time().time + 1e-9 >= nextProgress) {
      std::cerr << "progress: game_seconds=" << fmt2(engine.time().time) << " scene=\""
                << engine.activeSceneName() << "\" objects=" << engine.objects().size() << "\n";
      nextProgress += 10.0;
    }
    // A scene that stands still forever (paused at time scale 0) would never reach the end time.
    if (endFrame < 0 && engine.time().timeScale == 0.0f &&
        engine.time().unscaledTime > endTime * 4 + 60) break;
  }
  engine.commitPrefs();

  int level = engine.prefs().getInt(keys::CurrentLevel, 0);
  if (level < 0 || level > 29) level = 0;
  std::cout << "RESULT level=" << level << " outcome=timeout kills=0 headshots=0 reward=0 game_seconds="
            << fmt2(engine.time().time) << std::endl;
  return 0;
}

}  // namespace ql
