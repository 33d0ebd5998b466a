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

#include "app/BalanceReport.h"
#include "app/Bot.h"
#include "app/HeadlessLoop.h"
#include "app/LevelRun.h"
#include "app/Replay.h"
#include "app/SnapshotPrefsBackend.h"
#include "app/WindowLoop.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/render/UiLayout.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {

namespace {
// A message printed for the player is one line, whatever text a bad file put into it.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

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

}  // namespace


// Always headless and on fresh in-memory stores: the player's progress is never read or written.
int GameApp::balanceReport(const CommandLine& opt) {
  BalanceOptions bo;
  bo.outDir = opt.balanceReport;
  bo.assetsDir = assetsDir();
  bo.clipCache = (opt.dataDir.empty() ? defaultDataDir() : opt.dataDir) + "/clips";
  bo.levels = opt.balanceLevels;
  bo.seeds = opt.seeds;
  bo.tiers = opt.tiers;
  if (opt.seconds) bo.secondsLimit = *opt.seconds;
  BalanceReport report(bo);
  std::string err;
  if (!report.run(&gStopRequested, &std::cerr, err)) {
    std::cerr << "qline: " << oneLine(err) << "\n";
    return 1;
  }
  std::cout << "BALANCE " << report.samples().size() << " runs written to " << opt.balanceReport
            << "/balance.md and balance.png" << std::endl;
  return 0;
}

int GameApp::run(const CommandLine& given) {
  installSignalHandlers();
  if (!given.balanceReport.empty()) return balanceReport(given);
  // A replay restarts the recorded run: its seed, its level or scene, its switches, headless.
  CommandLine opt = given;
  Replay replay;
  const bool replaying = !opt.replay.empty();
  if (replaying) {
    std::string err;
    if (!Replay::load(opt.replay, replay, err)) {
      std::cerr << "qline: " << oneLine(err) << "\n";
      return 2;
    }
    opt.headless = true;
    opt.screenshot.clear();
    opt.bot = false;
    opt.seed = replay.seed;
    opt.god = replay.god;
    opt.scene = replay.scene;
    if (replay.level >= 0) opt.level = replay.level;
    else opt.level.reset();
    if (replay.secondsLimit > 0) opt.seconds = replay.secondsLimit;
    else opt.seconds.reset();
    if (replay.frameLimit > 0) opt.frames = replay.frameLimit;
    else opt.frames.reset();
  }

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
  // A replay plays on a copy of the progress it was recorded from and leaves the player's alone.
  std::unique_ptr<SnapshotPrefsBackend> backend =
      replaying ? std::make_unique<SnapshotPrefsBackend>(replay.store)
                : std::make_unique<SnapshotPrefsBackend>(
                      makeSqlitePrefsBackend(dataDir, [&early](std::string_view l) { early.emplace_back(l); }));
  SnapshotPrefsBackend* snapshot = backend.get();
  cfg.prefsBackend = std::move(backend);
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
  // A screenshot run has nobody either. (The close comes on real time; a level's result is
  // settled before its advert opens, so it cannot change the result.)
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

  // The run's own input phase comes first: the bot (or the replay) says what is pressed, then
  // the loop routes it with the devices' events, then the input layer starts its frame.
  std::unique_ptr<Bot> bot;
  if (opt.bot) {
    BotOptions bo;
    bo.seed = opt.seed;
    bo.attract = !headless;
    bot = std::make_unique<Bot>(bo);
  }
  Replay record;
  const bool recording = !opt.record.empty();
  std::uint64_t frame = 0;
  std::size_t nextReplayFrame = 0;
  std::vector<InputEvent> events;
  UiLayout botView;
  std::unique_ptr<WindowLoop> loop;
  std::unique_ptr<HeadlessLoop> quiet;
  const int viewW = replaying ? replay.width : 1280, viewH = replaying ? replay.height : 720;
  engine.addInputHook([&] {
    const std::uint64_t f = frame++;
    // --god: the kit's own switch on whichever player the scene has.
    if (opt.god)
      if (PlayerVitals* v = PlayerVitals::instance.get()) v->invulnerable = true;
    events.clear();
    if (replaying) {
      if (nextReplayFrame < replay.frames.size() && replay.frames[nextReplayFrame].frame == f)
        events = replay.frames[nextReplayFrame++].events;
    } else if (bot) {
      const int w = loop ? loop->scene().renderer().width() : quiet->width();
      const int h = loop ? loop->scene().renderer().height() : quiet->height();
      bot->think(engine, botView, w, h, events);
    }
    for (const InputEvent& e : events) {
      if (loop) loop->queue(e);
      else if (quiet) quiet->queue(e);
    }
  });
  auto recorder = [&](const InputEvent& e) {
    if (recording) record.add(frame - 1, e);
  };
  // Outgoing addresses (rate us, more games, privacy policy) reach the system's opener only from a
  // window; the application has already refused anything but a plain web address.
  if (!headless) {
    engine.app().setURLOpener([&engine](const std::string& url) {
      if (!Window::openUrl(url)) engine.log().write("Could not open " + url);
    });
  } else {
    engine.app().setURLOpener([&engine](const std::string& url) { engine.log().write("Open address: " + url); });
  }
  if (!headless) {
    loop = std::make_unique<WindowLoop>(engine, std::move(window), std::move(gl));
    loop->setRecorder(recorder);
  } else {
    quiet = std::make_unique<HeadlessLoop>(engine, viewW, viewH);
    quiet->setRecorder(recorder);
  }

  std::string scene = opt.scene;
  if (opt.level) {
    engine.prefs().setInt(keys::CurrentLevel, *opt.level);
    scene = std::string(levelSceneName(*opt.level));
  }
  if (recording) {
    record.seed = opt.seed;
    record.level = opt.level ? *opt.level : -1;
    record.scene = scene;
    record.god = opt.god;
    record.secondsLimit = opt.seconds ? *opt.seconds : -1;
    record.frameLimit = opt.frames ? *opt.frames : -1;
    record.width = loop ? loop->scene().renderer().width() : viewW;
    record.height = loop ? loop->scene().renderer().height() : viewH;
    record.contentHash = Replay::hashContent(engine.assetsDir());
    record.store = snapshot->start();
  }
  if (replaying) {
    const std::string now = Replay::hashContent(engine.assetsDir());
    if (now != replay.contentHash)
      std::cerr << "qline: the game's content changed since " << opt.replay << " was recorded (content "
                << replay.contentHash << ", now " << now << "); it may play differently.\n";
  }
  std::string err;
  if (!engine.loadSceneNow(scene, &err)) {
    std::cerr << "qline: " << oneLine(err) << "\n";
    return 1;
  }
  LevelRun run;
  run.begin(engine, opt.level ? *opt.level : -1);

  int code = 0;
  if (loop) {
    WindowLoopOptions wo;
    wo.screenshot = opt.screenshot;
    wo.frames = opt.frames ? *opt.frames : (opt.screenshot.empty() ? -1 : 1);
    wo.seconds = opt.seconds ? *opt.seconds : -1;
    wo.fixedSteps = !opt.screenshot.empty();
    code = loop->run(wo, &gStopRequested);
    run.update(engine);
    loop.reset();
  } else {
    HeadlessOptions ho;
    ho.seconds = opt.seconds ? *opt.seconds : (opt.frames ? 1e300 : 600.0);
    ho.frames = opt.frames ? *opt.frames : -1;
    double nextProgress = 10.0;
    quiet->run(
        ho, &gStopRequested, [&] { return run.update(engine); },
        [&] {
          if (engine.time().time + 1e-9 < nextProgress) return;
          std::cerr << run.progressLine(engine) << "\n";
          nextProgress += 10.0;
        });
  }
  engine.commitPrefs();
  const std::string result = run.resultLine(engine);
  std::cout << result << std::endl;
  if (recording) {
    record.result = result;
    if (!record.save(opt.record, err)) {
      std::cerr << "qline: " << oneLine(err) << "\n";
      code = code ? code : 1;
    }
  }
  if (replaying) {
    if (result == replay.result) {
      std::cout << "REPLAY same" << std::endl;
    } else {
      std::cout << "REPLAY different (recorded: " << (replay.result.empty() ? "no result" : replay.result) << ")"
                << std::endl;
      code = 1;
    }
  }
  return code;
}

}  // namespace ql
