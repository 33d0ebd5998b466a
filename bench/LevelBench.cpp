// A whole level headless with the bot at the controls, from the scene load to its outcome, as a
// multiple of real time (the "x_real_time" counter: game seconds per wall-clock second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "app/LevelRun.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace ql {
namespace {

void BM_LevelWithBot(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  // Generated sounds are made once and kept, as in a player's data folder.
  const std::string clips = (std::filesystem::temp_directory_path() / "ql-bench-clips").string();
  double gameSeconds = 0, wallSeconds = 0;
  int wins = 0, runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    c.seed = 3;
    Engine engine(std::move(c));
    engine.log().setCapture(false);
    AdsSdkConfig ads;
    ads.autoCloseMs = 500;
    engine.setService(std::make_shared<AdsSdk>(ads));
    installAudioServices(engine, nullptr, clips);
    BotOptions bo;
    bo.seed = 3;
    BotAtTheControls driver(engine, bo, 1280, 720);
    HeadlessLoop& loop = driver.loop();
    engine.prefs().setInt(keys::CurrentLevel, level);
    if (!engine.loadSceneNow(levelSceneName(level))) {
      state.SkipWithError("the level's map did not load");
      return;
    }
    LevelRun run;
    run.begin(engine, level);
    HeadlessOptions o;
    o.seconds = 600;
    loop.run(o, nullptr, [&] { return run.update(engine); }, {});
    gameSeconds += engine.time().time;
    wins += run.outcome() == Outcome::Complete ? 1 : 0;
    ++runs;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["game_seconds"] = runs ? gameSeconds / runs : 0;
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["won"] = runs ? static_cast<double>(wins) / runs : 0;
}
BENCHMARK(BM_LevelWithBot)->DenseRange(0, 29)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace ql

BENCHMARK_MAIN();
