// Frame time and draw calls for a level-sized scene at 1280x720 on the offscreen GL driver:
// a floor, walls, street lamps and N box-rig zombies (8 boxes each), with the HUD on top.
// `bench_RenderBench --screenshot=FILE.png` also saves one frame of the 40-zombie scene.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Window.h"

namespace ql {
namespace {

// Builds a fixed street scene as a FrameDesc and times how long a renderer takes to draw it.
// makePalette creates the materials on one renderer, and buildScene combines their ids with that
// renderer's primitive meshes, so a palette must be used with the renderer that made it.
// BM_GlFrame and the screenshot option share the single window and renderer held by GlSetup, while
// BM_NullFrame makes its own NullRenderer and palette. The scene is built before the timed loop,
// which then draws the same frame again and again.
struct Palette {
  MaterialId floor, wall, skin, pants, shirts[3], lampPole, lampGlobe, crate;
};

Palette makePalette(Renderer& r) {
  Palette p;
  // Paving slabs: a light grid on darker stone, made here so the bench needs no files.
  Bitmap slab(64, 64, 0x6A6A70FF);
  // Lightens the first two rows and the first two columns only; when the tile repeats, these edges
  // join into a full grid.
  for (int i = 0; i < 64; ++i)
    for (int j : {0, 1}) {
      slab.set(i, j, {150, 150, 155, 255});
      slab.set(j, i, {150, 150, 155, 255});
    }
  MaterialDesc floor{{1, 1, 1, 1}, r.createTexture(slab)};
  // Matches the floor's 6 by 7 scale in buildScene: 30 / 6 and 35 / 7 both give 5, so the slabs
  // are not stretched along one axis.
  floor.uvScale = {30, 35};
  p.floor = r.createMaterial(floor);
  p.wall = r.createMaterial({{0.55f, 0.50f, 0.45f, 1}});
  p.skin = r.createMaterial({{0.45f, 0.55f, 0.38f, 1}});
  p.pants = r.createMaterial({{0.20f, 0.22f, 0.30f, 1}});
  p.shirts[0] = r.createMaterial({{0.60f, 0.15f, 0.12f, 1}});
  p.shirts[1] = r.createMaterial({{0.70f, 0.70f, 0.65f, 1}});
  p.shirts[2] = r.createMaterial({{0.25f, 0.40f, 0.55f, 1}});
  p.lampPole = r.createMaterial({{0.15f, 0.15f, 0.16f, 1}});
  MaterialDesc globe{{1, 0.9f, 0.7f, 1}};
  // The lamp's point light sits at the centre of this globe, behind all its outward faces, so the
  // globe takes its brightness from its own colours.
  globe.unlit = true;
  globe.emissive = {0.3f, 0.25f, 0.1f, 1};
  p.lampGlobe = r.createMaterial(globe);
  p.crate = r.createMaterial({{0.50f, 0.36f, 0.20f, 1}});
  return p;
}

// Scale is applied first, then rot, then the move to at, and parent last. Sizes and offsets are
// therefore in the parent's space, and a zombie's boxes follow its root.
void addBox(FrameDesc& f, MeshId mesh, MaterialId m, const Mat4& parent, Vec3 at, Vec3 size,
            Quat rot = Quat::identity()) {
  f.items.push_back({mesh, m, parent * Mat4::trs(at, rot, size), {1, 1, 1, 1}});
}

// The camera stands at the origin at eye height looking down +z; zombies shamble towards it.
void buildScene(Renderer& r, const Palette& p, int zombies, FrameDesc& f) {
  f.clear();
  f.camera.position = {0, 1.7f, -2};
  f.camera.rotation = Quat::euler(8, 0, 0);
  f.camera.fovYDeg = 65;
  f.sky = {{0.16f, 0.22f, 0.40f, 1}, {0.62f, 0.55f, 0.52f, 1}};
  f.sun = {{-0.5f, -0.7f, 0.5f}, {1.0f, 0.85f, 0.7f, 1}, 0.9f};
  f.ambient = {0.30f, 0.32f, 0.40f, 1};
  f.fog = {true, {0.58f, 0.53f, 0.52f, 1}, 12, 70};
  MeshId box = r.primitiveMesh(PrimitiveShape::Box);
  MeshId plane = r.primitiveMesh(PrimitiveShape::Plane);
  MeshId cyl = r.primitiveMesh(PrimitiveShape::Cylinder);
  MeshId ball = r.primitiveMesh(PrimitiveShape::Sphere);
  Mat4 id;
  f.items.push_back({plane, p.floor, Mat4::trs({0, 0, 25}, Quat::identity(), {6, 1, 7}), {1, 1, 1, 1}});
  for (int side : {-1, 1}) {
    // Six pieces per side, 9.6 long and 10 apart, leave gaps of 0.4. A height of 4 centred at 2
    // puts their feet on the floor.
    for (int i = 0; i < 6; ++i) addBox(f, box, p.wall, id, {side * 12.0f, 2.0f, float(i) * 10}, {1, 4, 9.6f});
    for (int i = 0; i < 3; ++i) {
      // Poles stand at z = 6, 22 and 38 on both sides, which makes six lamps and six point lights.
      Vec3 pole{side * 10.5f, 2.2f, 6.0f + i * 16.0f};
      f.items.push_back(
          {cyl, p.lampPole, Mat4::trs(pole, Quat::identity(), {0.15f, 2.2f, 0.15f}), {1, 1, 1, 1}});
      Vec3 globe = pole + Vec3{0, 2.4f, 0};
      f.items.push_back(
          {ball, p.lampGlobe, Mat4::trs(globe, Quat::identity(), {0.5f, 0.5f, 0.5f}), {1, 1, 1, 1}});
      f.pointLights.push_back({globe, {1, 0.8f, 0.5f, 1}, 1.4f, 10});
    }
  }
  // Crates alternate sides and move outwards as they recede: x is -4, 5, -6 and so on up to 11,
  // with z from 8 to 36.
  for (int i = 0; i < 8; ++i)
    addBox(f, box, p.crate, id, {(i % 2 ? 1 : -1) * (4.0f + i), 0.6f, 8.0f + i * 4.0f}, {1.2f, 1.2f, 1.2f},
           Quat::euler(0, float(i) * 23, 0));
  for (int z = 0; z < zombies; ++z) {
    // Rows of ten, 1.6 apart, are centred by the 4.5, and odd rows shift by half a gap so they
    // show between those in front. Zombie 13 is row 1, column 3: x = -1.5 * 1.6 + 0.8 = -1.6 and z
    // = 8.
    int row = z / 10, col = z % 10;
    Vec3 at{(float(col) - 4.5f) * 1.6f + (row % 2) * 0.8f, 0, 5.0f + float(row) * 3.0f};
    // 180 degrees turns the zombie towards the camera, and the remainder adds a repeatable -20 to
    // 19. Zombie 1 gets 37 - 20 = 17, so its yaw is 197.
    Mat4 root = Mat4::trs(at, Quat::euler(0, 180.0f + float((z * 37) % 40) - 20, 0), {1, 1, 1});
    MaterialId shirt = p.shirts[z % 3];
    addBox(f, box, p.pants, root, {-0.13f, 0.45f, 0}, {0.22f, 0.9f, 0.25f});  // legs
    addBox(f, box, p.pants, root, {0.13f, 0.45f, 0}, {0.22f, 0.9f, 0.25f});
    addBox(f, box, p.pants, root, {0, 0.98f, 0}, {0.5f, 0.2f, 0.28f});   // pelvis
    addBox(f, box, shirt, root, {0, 1.35f, 0.03f}, {0.55f, 0.6f, 0.3f},  // torso, hunched
           Quat::euler(12, 0, 0));
    // Arms reach forward, as they do.
    addBox(f, box, shirt, root, {-0.36f, 1.5f, 0.3f}, {0.16f, 0.16f, 0.62f}, Quat::euler(-8, 4, 0));
    addBox(f, box, shirt, root, {0.36f, 1.5f, 0.3f}, {0.16f, 0.16f, 0.62f}, Quat::euler(-4, -4, 0));
    addBox(f, box, p.skin, root, {0, 1.83f, 0.1f}, {0.3f, 0.32f, 0.3f}, Quat::euler(15, 8, 0));  // head
    addBox(f, box, p.skin, root, {0, 1.66f, 0.08f}, {0.12f, 0.1f, 0.12f});                       // neck
  }
  f.particles.push_back({{-0.3f, 1.45f, -1.0f}, 0.14f, {1, 0.8f, 0.3f, 1}, true});  // muzzle flash
  // Six specks in the plane of the front row, z = 5, at heights cycling through 1.6, 1.65 and 1.7.
  for (int i = 0; i < 6; ++i)
    f.particles.push_back(
        {{-0.6f + 0.2f * i, 1.6f + 0.05f * (i % 3), 5.0f}, 0.18f, {0.55f, 0.05f, 0.05f, 0.8f}, false});
  f.lines.push_back({{-3, 0.05f, 5}, {3, 0.05f, 11}, {0.1f, 1, 0.2f, 1}, true});  // an agent's path

  // The overlay is laid out from the renderer's size, so the crosshair stays centred at other
  // sizes too.
  float w = float(r.width()), h = float(r.height());
  f.overlay.push_back(OverlayItem::filled({w / 2 - 12, h / 2 - 1, 24, 2}, {1, 1, 1, 0.9f}));
  f.overlay.push_back(OverlayItem::filled({w / 2 - 1, h / 2 - 12, 2, 24}, {1, 1, 1, 0.9f}));
  f.overlay.push_back(OverlayItem::filled({24, h - 56, 260, 28}, {0, 0, 0, 0.5f}));
  // Inset by 4 within the dark panel, which leaves 252 of its 260 width; 180 of that shows a bar
  // about 71 % full.
  f.overlay.push_back(OverlayItem::filled({28, h - 52, 180, 20}, {0.8f, 0.1f, 0.1f, 0.9f}));
  f.overlay.push_back(
      OverlayItem::label({24, 20, 0, 0}, "Kills 12/" + std::to_string(zombies), 30, {1, 1, 1, 1}));
  f.overlay.push_back(OverlayItem::label({w - 324, h - 70, 300, 50}, "30 / 120", 40, {1, 0.95f, 0.8f, 1},
                                         OverlayAlign::Right));
  // Cyrillic, Greek and Latin in one label make the text path handle glyphs from three scripts.
  f.overlay.push_back(OverlayItem::label({0, 70, w, 40}, "Волна 2 · Κύμα 2 · Wave 2", 28, {1, 0.85f, 0.2f, 1},
                                         OverlayAlign::Centre));
}

// Window and renderer for the whole process, made on the first get(). If either step fails,
// renderer stays null and why holds the reason, so callers must test renderer before using it. The
// window is declared first and is thus destroyed after the renderer that was created on it.
struct GlSetup {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  Palette palette{};
  std::string why;
  GlSetup() {
    // Must come before the window is created, as SDL reads it when video starts. The final 0 keeps
    // a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.width = 1280;
    d.height = 720;
    // With vsync on, the swap could wait for the display and hide the real frame time.
    d.vsync = false;
    d.hidden = true;
    window = Window::create(d, why);
    if (window) renderer = GlRenderer::create(*window, why);
    if (renderer) palette = makePalette(*renderer);
  }
  static GlSetup& get() {
    static GlSetup s;
    return s;
  }
};

void BM_GlFrame(benchmark::State& state) {
  GlSetup& gl = GlSetup::get();
  if (!gl.renderer) {
    state.SkipWithError(("no GL context: " + gl.why).c_str());
    return;
  }
  // The renderer is shared between runs, so each run sets its quality or it would inherit the
  // previous one's.
  gl.renderer->setQuality(static_cast<Quality>(state.range(1)));
  FrameDesc frame;
  buildScene(*gl.renderer, gl.palette, static_cast<int>(state.range(0)), frame);
  for (auto _ : state) {
    gl.renderer->render(frame);
    gl.renderer->finish();
    gl.window->swap();
  }
  const RenderStats& s = gl.renderer->stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["instances"] = s.instances;
}
// Three crowd sizes at two quality values give six runs. They are reported in wall-clock time,
// since work on the GPU or in driver threads does not count as this thread's CPU time.
BENCHMARK(BM_GlFrame)
    ->ArgNames({"zombies", "quality"})
    ->ArgsProduct({{10, 40, 100}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU side alone (culling, batching, text layout), as headless runs pay it.
void BM_NullFrame(benchmark::State& state) {
  NullRenderer r(1280, 720);
  // Material ids come from the renderer that created them, so the palette held by GlSetup cannot
  // be reused here.
  Palette p = makePalette(r);
  FrameDesc frame;
  buildScene(r, p, static_cast<int>(state.range(0)), frame);
  for (auto _ : state) {
    r.render(frame);
    benchmark::DoNotOptimize(r.stats().drawCalls);
  }
  state.counters["draw_calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_NullFrame)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ql

int main(int argc, char** argv) {
  // The first --screenshot= argument decides the whole run: one frame is saved and the program
  // returns before any benchmark starts. The prefix is 13 characters long, so argv[i] + 13 is the
  // file name.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      ql::GlSetup& gl = ql::GlSetup::get();
      if (!gl.renderer) {
        std::fprintf(stderr, "no GL context: %s\n", gl.why.c_str());
        return 1;
      }
      ql::FrameDesc frame;
      ql::buildScene(*gl.renderer, gl.palette, 40, frame);
      gl.renderer->render(frame);
      bool ok = gl.renderer->saveScreenshot(argv[i] + 13);
      std::printf("%s %s: %u draw calls, %llu triangles\n", ok ? "saved" : "could not save", argv[i] + 13,
                  gl.renderer->stats().drawCalls,
                  static_cast<unsigned long long>(gl.renderer->stats().triangles));
      return ok ? 0 : 1;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
