// Long play in one process: the built-in player goes through the 30 levels back to back, driven
// the way the headless program drives it (one engine, the ads stand-in closing its own adverts,
// sound over the null device, the bot's events routed through the headless loop). Between two
// levels it goes back to the main menu, and the heap in use is read there: the same screen each
// time, so what the levels leave behind shows as growth. The sanitizers watch for errors on the
// way and LeakSanitizer for leaks at exit.
//
// Levels cycle through the four maps, and the first visit to a map fills the engine's caches for
// its content (decoded sound clips, navigation meshes, animator controllers), which stay for the
// life of the process by design. So growth is measured from the end of the first round, once
// every map has been seen: after level 3 against after level 29. After level 0 is printed too.
//
// The normal run gives each level a short slice of play (QL_SOAK_SECONDS, 8 game seconds), enough
// to load every map and scene 30 times over in one process; QL_SOAK_LONG=1 plays every level to
// its outcome (or 600 game seconds).
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "app/LevelRun.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/AdsSdkConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QL_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QL_SOAK_ASAN 1
#endif
#ifdef QL_SOAK_ASAN
// ASan's allocator statistics (declared here: gcc ships no header for them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ql::test {
namespace {

// Bytes the program holds on the heap. Under ASan, its allocator's own count of live bytes: exact,
// and blind to the quarantine and shadow memory that make the resident size of an ASan process
// swing by tens of megabytes. Without it, glibc's count of bytes in use, with the blocks it maps
// on their own: a big buffer lives there, and growth in it would pass unseen.
std::size_t heapInUse() {
#ifdef QL_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

double envSeconds(const char* name, double fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const double d = std::strtod(v, &end);
  return end && *end == '\0' && d > 0 && d < 1e6 ? d : fallback;
}

bool envOn(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string(v) == "1";
}

// Log lines that mean something went wrong rather than something happened in the game.
bool looksLikeAFault(const std::string& line) {
  for (const char* w : {"error", "Error", "cannot", "failed", "missing", "bad ", "unknown"})
    if (line.find(w) != std::string::npos) return true;
  return false;
}

struct LevelFigure {
  int level = 0;
  std::string result;
  std::size_t heapAfter = 0;
  std::size_t objectsAfter = 0;
};

TEST(Soak, TheBotPlaysEveryLevelInOneProcessWithoutGrowing) {
  const bool longRun = (envOn("QL_SOAK_LONG") || envOn("QL_LONG"));
  const double slice = longRun ? 600.0 : envSeconds("QL_SOAK_SECONDS", 8.0);
  const auto started = std::chrono::steady_clock::now();

  const std::filesystem::path data = std::filesystem::path(QL_BINARY_DIR) / "soak-data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data, ec);

  std::vector<std::string> faults;  // kept small: only the first few
  int faultCount = 0;
  std::vector<LevelFigure> figures;
  {
    EngineConfig cfg;
    cfg.assetsDir = QL_SOURCE_DIR "/assets";
    cfg.seed = 1;
    Engine engine(std::move(cfg));
    // Capturing 30 levels of log would itself look like growth: count the lines instead.
    engine.log().setCapture(false);
    engine.log().addSink([&](double, std::string_view line) {
      const std::string s(line);
      if (!looksLikeAFault(s)) return;
      ++faultCount;
      if (faults.size() < 8) faults.push_back(s);
    });

    AdsSdkConfigLoad ads = loadAdsSdkConfig(engine.assetsDir() + "/config/ads.json");
    ASSERT_EQ(ads.error, "");
    if (ads.config.autoCloseMs == 0) ads.config.autoCloseMs = 500;  // nobody presses close headless
    engine.setService(std::make_shared<AdsSdk>(ads.config));
    installAudioServices(engine, nullptr, (data / "clips").string());

    BotOptions bo;
    bo.seed = 1;
    auto pilot = std::make_unique<BotAtTheControls>(engine, bo, 1280, 720);
    HeadlessLoop* quiet = &pilot->loop();

    auto settleInMenu = [&]() {
      pilot->setPlaying(false);
      std::string err;
      EXPECT_TRUE(engine.loadSceneNow("MM", &err)) << err;
      HeadlessOptions o;
      o.frames = static_cast<long>(engine.time().frameCount) + 30;
      quiet->run(o, nullptr, nullptr, nullptr);
      pilot->setPlaying(true);
    };

    for (int level = 0; level < 30; ++level) {
      const std::string scene(levelSceneName(level));
      ASSERT_FALSE(scene.empty()) << level;
      engine.prefs().setInt(keys::CurrentLevel, level);
      std::string err;
      ASSERT_TRUE(engine.loadSceneNow(scene, &err)) << err;
      LevelRun run;
      run.begin(engine, level);
      HeadlessOptions o;
      o.seconds = engine.time().time + slice;
      quiet->run(
          o, nullptr, [&] { return run.update(engine); }, nullptr);
      engine.commitPrefs();
      LevelFigure f;
      f.level = level;
      f.result = run.resultLine(engine);
      settleInMenu();
      f.objectsAfter = engine.objects().size();
      f.heapAfter = heapInUse();
      std::fprintf(stderr, "soak: %s heap=%zu objects=%zu\n", f.result.c_str(), f.heapAfter, f.objectsAfter);
      figures.push_back(f);
      ASSERT_FALSE(engine.app().quitRequested()) << "the game quit during level " << level;
    }
    pilot.reset();
    engine.shutdown();
  }

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(figures.size(), 30u);
  const LevelFigure& first = figures[3];  // every map seen once
  const LevelFigure& last = figures.back();
  std::fprintf(
      stderr,
      "soak: %s, %.0f game s per level at most; heap after level 0 %zu, after level 3 (every map seen) %zu, "
      "after level 29 %zu (%+.1f%% from level 3); %.1f s\n",
      longRun ? "long" : "short", slice, figures.front().heapAfter, first.heapAfter, last.heapAfter,
      100.0 * (static_cast<double>(last.heapAfter) - static_cast<double>(first.heapAfter)) /
          static_cast<double>(first.heapAfter),
      wall);
  EXPECT_EQ(faultCount, 0) << "lines that read like faults in the log";
  for (const std::string& s : faults) ADD_FAILURE() << "log: " << s;
  EXPECT_EQ(last.objectsAfter, first.objectsAfter) << "the menu holds more objects after 30 levels";
  EXPECT_LE(static_cast<double>(last.heapAfter), static_cast<double>(first.heapAfter) * 1.10);
  std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace ql::test
