// Frame time and draw calls of the main menu ("MM") at 1280x720 on the offscreen GL driver: the
// scene walk, widget layout and painting, and the GL draw, finished on the GPU each frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {
namespace {

std::unique_ptr<Engine> menuEngine() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  auto e = std::make_unique<Engine>(std::move(c));
  e->prefs().setInt(keys::FirstTime, 1);
  std::string err;
  if (!e->loadSceneNow("MM", &err)) return nullptr;
  e->stepFrames(5);
  return e;
}

void BM_MenuFrameGl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDesc d;
  d.hidden = true;
  d.vsync = false;
  std::string why;
  auto window = Window::create(d, why);
  std::unique_ptr<GlRenderer> gl = window ? GlRenderer::create(*window, why) : nullptr;
  auto engine = menuEngine();
  if (!gl || !engine) {
    state.SkipWithError(("no GL context or menu: " + why).c_str());
    return;
  }
  SceneRenderer scene(*gl, engine->assetsDir());
  for (auto _ : state) {
    scene.draw(*engine);
    gl->finish();
  }
  state.counters["draw_calls"] = gl->stats().drawCalls;
  state.counters["overlay_quads"] = gl->stats().overlayQuads;
  state.counters["widgets"] = scene.stats().widgets;
}
BENCHMARK(BM_MenuFrameGl)->Unit(benchmark::kMillisecond);

// The CPU share alone: scene walk, layout, painting, batching (what headless runs pay).
void BM_MenuFrameCpu(benchmark::State& state) {
  auto engine = menuEngine();
  if (!engine) {
    state.SkipWithError("menu did not load");
    return;
  }
  NullRenderer null(1280, 720);
  SceneRenderer scene(null, engine->assetsDir());
  for (auto _ : state) scene.draw(*engine);
  state.counters["overlay_quads"] = null.stats().overlayQuads;
}
BENCHMARK(BM_MenuFrameCpu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ql

BENCHMARK_MAIN();
