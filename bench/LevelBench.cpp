// Whole levels headless, from the scene load to the end of the run, as a multiple of real time
// (the "x_real_time" counter: game seconds per wall-clock second):
//   BM_LevelWithBot  the bot at the controls, to the level's outcome (600 s at most);
//   BM_LevelGod      the --god run: the player takes no damage and nobody plays (the bot only
//                    taps through the first level's briefing), so the level's whole wave
//                    schedule comes on for 300 s and the crowd grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "app/LevelRun.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/ui/UiLayout.h"

namespace ql {
namespace {

// One run: the engine as the program sets it up headless, then the loop to its end.
struct RunFigures {
  double gameSeconds = 0;
  bool won = false;
};

RunFigures playLevel(benchmark::State& state, int level, bool god) {
  // Generated sounds are made once and kept, as in a player's data folder.
  const std::string clips = (std::filesystem::temp_directory_path() / "ql-bench-clips").string();
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  c.seed = 3;
  Engine engine(std::move(c));
  engine.log().setCapture(false);
  AdsSdkConfig ads;
  ads.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads));
  installAudioServices(engine, nullptr, clips);
  if (god) {
    // As the program's --god: the kit's own switch on whichever player the scene has.
    engine.addInputHook([] {
      if (PlayerVitals* v = PlayerVitals::instance.get()) v->invulnerable = true;
    });
  }
  BotOptions bo;
  bo.seed = 3;
  bo.briefingOnly = god;
  BotAtTheControls driver(engine, bo, 1280, 720);
  HeadlessLoop& loop = driver.loop();
  engine.prefs().setInt(keys::CurrentLevel, level);
  if (!engine.loadSceneNow(levelSceneName(level))) {
    state.SkipWithError("the level's map did not load");
    return {};
  }
  LevelRun run;
  run.begin(engine, level);
  HeadlessOptions o;
  o.seconds = god ? 300 : 600;
  loop.run(o, nullptr, [&] { return run.update(engine); }, {});
  return {engine.time().time, run.outcome() == Outcome::Complete};
}

void levelBench(benchmark::State& state, bool god) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  int wins = 0, runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const RunFigures f = playLevel(state, level, god);
    gameSeconds += f.gameSeconds;
    wins += f.won ? 1 : 0;
    ++runs;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["game_seconds"] = runs ? gameSeconds / runs : 0;
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["won"] = runs ? static_cast<double>(wins) / runs : 0;
}

void BM_LevelWithBot(benchmark::State& state) { levelBench(state, false); }
BENCHMARK(BM_LevelWithBot)->DenseRange(0, 29)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LevelGod(benchmark::State& state) { levelBench(state, true); }
BENCHMARK(BM_LevelGod)->DenseRange(0, 29)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ql

BENCHMARK_MAIN();
