// Physics on a map-sized level: a 100 m x 100 m floor mesh, a few hundred wall boxes and 50
// zombies, each either one kinematic capsule or a box rig of ten kinematic parts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace ql {
namespace {

// Small fixed generator, so every run measures the same level.
struct Lcg {
  uint32_t s = 12345;
  float next01() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next01(); }
};

constexpr int kZombies = 50;
constexpr int kWalls = 300;

struct Level {
  PhysicsWorld world;
  std::vector<BodyHandle> parts;  // every zombie's kinematic bodies
  std::vector<Vec3> partOffsets;
  std::vector<Vec3> zombiePos;
  int partsPerZombie = 1;

  Level(bool filterPairs, int perZombie)
      : world(PhysicsSettings{.filterPairs = filterPairs}), partsPerZombie(perZombie) {
    world.setMessageHandler([](std::string_view) {});
    // Floor: a 50 x 50 grid of 2 m cells, 5,000 triangles, top at y = 0.
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    const int n = 50;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) v.push_back({-50.0f + 2.0f * x, 0, -50.0f + 2.0f * z});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        uint32_t a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
    BodyDesc floor;
    floor.shape = PhysicsShape::mesh(std::move(v), std::move(idx));
    world.createBody(floor);

    Lcg rng;
    for (int i = 0; i < kWalls; ++i) {
      BodyDesc wall;
      bool alongX = rng.next01() < 0.5f;
      float len = rng.range(1, 6);
      wall.shape = PhysicsShape::box(alongX ? Vec3{len, 1.5f, 0.15f} : Vec3{0.15f, 1.5f, len});
      wall.position = {rng.range(-48, 48), 1.5f, rng.range(-48, 48)};  // stands on the floor
      world.createBody(wall);
    }

    for (int z = 0; z < kZombies; ++z) {
      Vec3 p{rng.range(-45, 45), 0, rng.range(-45, 45)};
      zombiePos.push_back(p);
      if (perZombie == 1) {
        addPart(PhysicsShape::capsule(0.4f, 1.8f), p, {0, 0.9f, 0}, uint64_t(z));
      } else {
        // Head, torso, two upper and two lower arms, two upper and two lower legs.
        const Vec3 at[10] = {{0, 1.65f, 0},      {0, 1.2f, 0},     {-0.3f, 1.3f, 0},   {0.3f, 1.3f, 0},
                             {-0.3f, 0.95f, 0},  {0.3f, 0.95f, 0}, {-0.12f, 0.65f, 0}, {0.12f, 0.65f, 0},
                             {-0.12f, 0.22f, 0}, {0.12f, 0.22f, 0}};
        const Vec3 half[10] = {{0.12f, 0.12f, 0.12f}, {0.2f, 0.3f, 0.12f},   {0.06f, 0.18f, 0.06f},
                               {0.06f, 0.18f, 0.06f}, {0.05f, 0.17f, 0.05f}, {0.05f, 0.17f, 0.05f},
                               {0.08f, 0.22f, 0.08f}, {0.08f, 0.22f, 0.08f}, {0.07f, 0.22f, 0.07f},
                               {0.07f, 0.22f, 0.07f}};
        for (int k = 0; k < 10; ++k) addPart(PhysicsShape::box(half[k]), p, at[k], uint64_t(z));
      }
    }
    world.step(1 / 60.0f);
  }

  void addPart(PhysicsShape shape, Vec3 zombie, Vec3 offset, uint64_t user) {
    BodyDesc d;
    d.kind = BodyKind::Kinematic;
    d.shape = std::move(shape);
    d.position = zombie + offset;
    d.layer = 10;
    d.userValue = user;
    parts.push_back(world.createBody(d));
    partOffsets.push_back(offset);
  }

  // Every zombie shuffles a little, as walking agents do every frame.
  void moveZombies(int frame) {
    for (size_t i = 0; i < parts.size(); ++i) {
      size_t z = i / size_t(partsPerZombie);
      float t = float(frame) * 0.05f + float(z);
      Vec3 sway{0.3f * std::sin(t), 0, 0.3f * std::cos(t)};
      world.setTransform(parts[i], zombiePos[z] + sway + partOffsets[i], Quat::identity());
    }
  }
};

void BM_StepWithZombies(benchmark::State& state) {
  Level level(state.range(0) != 0, int(state.range(1)));
  int frame = 0;
  for (auto _ : state) {
    level.moveZombies(++frame);
    level.world.step(1 / 60.0f);
  }
  state.counters["pairs"] = double(level.world.lastStepStats().broadphasePairs);
  state.counters["narrowphase"] = double(level.world.lastStepStats().narrowphasePairs);
  state.SetLabel(state.range(0) ? "filtered" : "unfiltered (Bullet default pairing)");
}
BENCHMARK(BM_StepWithZombies)
    ->ArgNames({"filter", "partsPerZombie"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 10})
    ->Args({0, 10})
    ->Unit(benchmark::kMicrosecond);

// Sight-line rays as the agents cast them: from eye height, up to 50 m, every hit wanted.
void BM_RayCastAll(benchmark::State& state) {
  Level level(true, int(state.range(0)));
  Lcg rng;
  std::vector<Vec3> origins, dirs;
  for (int i = 0; i < 1024; ++i) {
    origins.push_back({rng.range(-45, 45), 1.6f, rng.range(-45, 45)});
    float a = rng.range(0, 2 * kPi);
    dirs.push_back({std::cos(a), rng.range(-0.05f, 0.05f), std::sin(a)});
  }
  std::vector<PhysicsHit> hits;
  size_t i = 0, total = 0;
  for (auto _ : state) {
    level.world.rayCastAll(origins[i], dirs[i], 50, hits);
    total += hits.size();
    i = (i + 1) & 1023;
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hitsPerRay"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_RayCastAll)->ArgName("partsPerZombie")->Arg(1)->Arg(10);

void BM_RayCastNearest(benchmark::State& state) {
  Level level(true, 1);
  Lcg rng;
  std::vector<Vec3> origins, dirs;
  for (int i = 0; i < 1024; ++i) {
    origins.push_back({rng.range(-45, 45), 1.6f, rng.range(-45, 45)});
    float a = rng.range(0, 2 * kPi);
    dirs.push_back({std::cos(a), rng.range(-0.05f, 0.05f), std::sin(a)});
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level.world.rayCast(origins[i], dirs[i], 50));
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RayCastNearest);

// One frame of the player's controller: walk with gravity across the level.
void BM_MoveCapsule(benchmark::State& state) {
  Level level(true, 1);
  Vec3 p{0, 0.91f, 0};
  int frame = 0;
  for (auto _ : state) {
    float a = float(++frame) * 0.01f;
    CapsuleMoveResult r =
        level.world.moveCapsule(p, 0.4f, 1.8f, {0.08f * std::cos(a), -0.1f, 0.08f * std::sin(a)}, ~0u);
    p = r.position;
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MoveCapsule);

}  // namespace
}  // namespace ql

BENCHMARK_MAIN();
