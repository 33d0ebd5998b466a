// Frame time and draw calls at 1280x720 on the offscreen GL driver: the main menu ("MM"), and the
// night city with 10, 40 and 100 zombies in view. Each frame is the scene walk, widget layout and
// painting, and the GL draw, finished on the GPU. Draw calls should follow the distinct meshes
// and materials, not the number of zombies.
// `bench_SceneRenderBench --screenshot=PREFIX` saves the 40-zombie level frame at each setting
// (PREFIX0.png low, PREFIX1.png medium, PREFIX2.png high) instead of timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/progress/PrefKeys.h"
#include "platform/anim/SkinnedBody.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {
namespace {

// A hidden window with its GL renderer, off screen unless a display is asked for.
struct HiddenGl {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> gl;

  static HiddenGl open(std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.hidden = true;
    d.vsync = false;
    HiddenGl h;
    h.window = Window::create(d, why);
    if (h.window) h.gl = GlRenderer::create(*h.window, why);
    return h;
  }
};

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
  std::string why;
  HiddenGl hidden = HiddenGl::open(why);
  GlRenderer* gl = hidden.gl.get();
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

// The night city a few frames in, with `zombies` copies of the Zombie template standing in rows
// before the camera. Copies with neither a MeshRenderer nor a skinned body (the template may not
// have its look yet) get box parts here, the same on every copy.
std::unique_ptr<Engine> levelEngine(int zombies) {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  auto e = std::make_unique<Engine>(std::move(c));
  e->prefs().setInt(keys::FirstTime, 1);
  e->prefs().setInt(keys::CurrentLevel, 2);
  std::string err;
  if (!e->loadSceneNow("City Night", &err)) return nullptr;
  e->stepFrames(3);
  Camera* cam = Camera::main(*e);
  if (!cam) return nullptr;
  const Vec3 eye = cam->transform().position();
  Vec3 fwd = cam->transform().forward();
  fwd.y = 0;
  fwd = fwd.sqrLength() > 1e-6f ? fwd.normalized() : Vec3{0, 0, 1};
  const Vec3 right{fwd.z, 0, -fwd.x};
  for (int i = 0; i < zombies; ++i) {
    GameObject* z = e->instantiateTemplate("Zombie");
    if (!z) return nullptr;
    const float row = static_cast<float>(i / 10), col = static_cast<float>(i % 10) - 4.5f;
    z->transform().setPosition({eye.x + fwd.x * (6 + 1.5f * row) + right.x * col * 1.1f, 0,
                                eye.z + fwd.z * (6 + 1.5f * row) + right.z * col * 1.1f});
    if (z->getComponentInChildren<MeshRenderer>() || z->getComponentInChildren<SkinnedBody>()) continue;
    struct Part {
      const char* name;
      Color color;
    };
    for (const Part& p : {Part{"Torso", {0.32f, 0.38f, 0.30f, 1}}, Part{"Head", {0.55f, 0.62f, 0.45f, 1}},
                          Part{"ArmL", {0.50f, 0.58f, 0.42f, 1}}, Part{"ArmR", {0.50f, 0.58f, 0.42f, 1}},
                          Part{"LegL", {0.22f, 0.22f, 0.28f, 1}}, Part{"LegR", {0.22f, 0.22f, 0.28f, 1}}}) {
      Transform* t = z->transform().find(p.name);
      if (!t) continue;
      auto* m = t->gameObject().addComponent<MeshRenderer>();
      m->color = p.color;
      m->size = {0.3f, 0.4f, 0.3f};
    }
  }
  e->step();
  return e;
}

void levelFrame(benchmark::State& state, int zombies, Quality quality) {
  std::string why;
  HiddenGl hidden = HiddenGl::open(why);
  GlRenderer* gl = hidden.gl.get();
  auto engine = levelEngine(zombies);
  if (!gl || !engine) {
    state.SkipWithError(("no GL context or level: " + why).c_str());
    return;
  }
  SceneRenderer scene(*gl, engine->assetsDir());
  scene.setQuality(quality);
  for (auto _ : state) {
    scene.draw(*engine);
    gl->finish();
  }
  state.counters["draw_calls"] = gl->stats().drawCalls;
  state.counters["batches"] = gl->stats().batches;
  state.counters["instances"] = gl->stats().instances;
  state.counters["materials"] = scene.stats().materials;
  state.counters["mesh_renderers"] = scene.stats().meshRenderers;
}

// At the default "Graphics" setting (low), with 10, 40 and 100 zombies in view.
void BM_LevelFrameGl(benchmark::State& state) {
  levelFrame(state, static_cast<int>(state.range(0)), Quality::Low);
}
BENCHMARK(BM_LevelFrameGl)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

// 40 zombies at each setting: 0 low, 1 medium (shadows), 2 high (shadows, multisampling).
void BM_LevelFrameGlQuality(benchmark::State& state) {
  levelFrame(state, 40, static_cast<Quality>(state.range(0)));
}
BENCHMARK(BM_LevelFrameGlQuality)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The level frame at each setting as pictures.
int saveLevelFrames(const std::string& prefix) {
  std::string why;
  HiddenGl hidden = HiddenGl::open(why);
  GlRenderer* gl = hidden.gl.get();
  auto engine = levelEngine(40);
  if (!gl || !engine) {
    std::fprintf(stderr, "no GL context or level: %s\n", why.c_str());
    return 1;
  }
  SceneRenderer scene(*gl, engine->assetsDir());
  int failed = 0;
  for (int q = 0; q < 3; ++q) {
    scene.setQuality(static_cast<Quality>(q));
    scene.draw(*engine);
    const std::string file = prefix + std::to_string(q) + ".png";
    const bool ok = gl->saveScreenshot(file);
    std::printf("%s %s: %u draw calls\n", ok ? "saved" : "could not save", file.c_str(),
                gl->stats().drawCalls);
    failed += ok ? 0 : 1;
  }
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace ql

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) return ql::saveLevelFrames(argv[i] + 13);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
