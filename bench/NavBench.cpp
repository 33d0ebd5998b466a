// Navigation costs on a map-sized level: baking with the cache cold and warm, and stepping
// crowds of zombies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

using namespace ql;
namespace fs = std::filesystem;

constexpr float kHalf = 60.0f;  // a 120 m x 120 m map

// A small fixed generator, so every run bakes the same level.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  float next(float lo, float hi) {
    s_ = s_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  std::uint32_t s_;
};

// Floor, four outer walls and 200 boxes of crates, cars and sheds, turned at random.
const NavGeometry& mapLevel() {
  static const NavGeometry level = [] {
    NavGeometry g;
    g.addBox({-kHalf, -0.5f, -kHalf}, {kHalf, 0, kHalf});
    g.addBox({-kHalf, 0, -kHalf}, {kHalf, 3, -kHalf + 0.5f});
    g.addBox({-kHalf, 0, kHalf - 0.5f}, {kHalf, 3, kHalf});
    g.addBox({-kHalf, 0, -kHalf}, {-kHalf + 0.5f, 3, kHalf});
    g.addBox({kHalf - 0.5f, 0, -kHalf}, {kHalf, 3, kHalf});
    Lcg rng(12345);
    for (int i = 0; i < 200; ++i) {
      const Vec3 size{rng.next(1, 5), rng.next(0.6f, 3.5f), rng.next(1, 5)};
      const Vec3 at{rng.next(-kHalf + 4, kHalf - 4), size.y / 2, rng.next(-kHalf + 4, kHalf - 4)};
      g.addBox(Mat4::trs(at, Quat::angleAxis(rng.next(0, 90), Vec3::up()), size));
    }
    return g;
  }();
  return level;
}

std::shared_ptr<NavMesh> levelMesh() {
  static const std::shared_ptr<NavMesh> mesh = NavMeshBuilder().bake(mapLevel()).mesh;
  return mesh;
}

fs::path cacheDir() { return fs::temp_directory_path() / "ql-navbench-cache"; }

NavMeshBuilder cachedBuilder() {
  NavMeshBuilder b;
  b.setCacheDirectory(cacheDir());
  return b;
}

void BM_BakeCold(benchmark::State& state) {
  const NavGeometry& level = mapLevel();
  NavMeshBuilder builder = cachedBuilder();
  int polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(cacheDir());
    state.ResumeTiming();
    NavBakeResult r = builder.build(level);
    if (!r.ok || r.fromCache) {
      state.SkipWithError(r.ok ? "unexpected cache hit" : r.message.c_str());
      break;
    }
    polygons = r.mesh->polygonCount();
  }
  state.counters["polygons"] = polygons;
  // Corner to corner across the whole map: the level must be one connected floor.
  const NavPath across = levelMesh()->findPath({-55, 0, -55}, {55, 0, 55});
  state.counters["across_m"] = across.status == NavPathStatus::Complete ? across.length() : -1;
  state.counters["triangles"] = static_cast<double>(level.triangleCount());
}
BENCHMARK(BM_BakeCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadWarm(benchmark::State& state) {
  const NavGeometry& level = mapLevel();
  NavMeshBuilder builder = cachedBuilder();
  fs::remove_all(cacheDir());
  if (!builder.build(level).ok) {
    state.SkipWithError("bake failed");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    NavBakeResult r = builder.build(level);
    if (!r.ok || !r.fromCache) {
      state.SkipWithError("expected a cache hit");
      break;
    }
    bytes = r.mesh->data().size();
  }
  state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
  fs::remove_all(cacheDir());
}
BENCHMARK(BM_LoadWarm)->Unit(benchmark::kMillisecond);

// Zombies spread over the map, each walking to a random spot and picking a new one on arrival;
// the cost is one fixed 1/60 s step of the whole crowd.
void BM_CrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  NavCrowdSettings settings;
  settings.maxAgents = count;
  NavCrowd crowd(levelMesh(), settings);
  Lcg rng(777);
  auto randomSpot = [&] { return Vec3{rng.next(-55, 55), 0, rng.next(-55, 55)}; };
  std::vector<NavAgent> agents;
  for (int i = 0; i < count; ++i) {
    NavAgentParams p;
    p.speed = rng.next(2, 6);
    p.acceleration = 60;
    NavAgent a = crowd.addAgent(randomSpot(), p);
    for (int tries = 0; tries < 8 && !a.isOnNavMesh(); ++tries) a.warp(randomSpot());
    a.setDestination(randomSpot());
    agents.push_back(std::move(a));
  }
  auto retarget = [&] {
    for (NavAgent& a : agents)
      if (a.isOnNavMesh() && !a.hasPath() && !a.pathPending()) a.setDestination(randomSpot());
  };
  for (int i = 0; i < 120; ++i) crowd.update(1.0f / 60.0f);  // past the first burst of planning
  int frame = 0;
  for (auto _ : state) {
    crowd.update(1.0f / 60.0f);
    if (++frame % 20 == 0) retarget();
  }
  int onMesh = 0, moving = 0;
  for (const NavAgent& a : agents) {
    onMesh += a.isOnNavMesh() ? 1 : 0;
    moving += a.velocity().length() > 0.5f ? 1 : 0;
  }
  state.counters["on_mesh"] = onMesh;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
