// Hunting zombies on a map-sized level: the cost of one whole simulated frame (crowd, agents'
// routines and sight rays, bodies, animators, physics upkeep; nothing drawn) beside the cost of
// DetourCrowd's own update for the same agents in the same process, and both per zombie.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/ai/AI.h"
#include "game/level/LevelDamageHooks.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

using namespace ql;

constexpr float kHalf = 60.0f;  // a 120 m x 120 m map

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

void box(Engine& e, Vec3 at, Vec3 size, float yaw = 0) {
  GameObject& g = e.createObject("Box");
  g.setActive(false);
  g.transform().setPosition(at);
  g.transform().setRotation(Quat::euler(0, yaw, 0));
  g.addComponent<BoxCollider>()->size = size;
  g.setActive(true);
}

// Floor, outer walls and 200 crates, cars and sheds; the player in the middle, who takes no damage;
// `count` hunting zombies spread over the map, with the level's damage hooks.
struct HuntWorld {
  explicit HuntWorld(int count) {
    NavSceneSettings s;
    s.cacheDir = std::filesystem::temp_directory_path() / "ql-aibench-nav";
    s.crowd.maxAgents = count + 8;
    NavScene::of(e).configure(s);
    LevelDamageHooks::install(e);  // the level's per-frame body upkeep runs as in play
    box(e, {0, -0.25f, 0}, {2 * kHalf, 0.5f, 2 * kHalf});
    box(e, {0, 1.5f, -kHalf + 0.25f}, {2 * kHalf, 3, 0.5f});
    box(e, {0, 1.5f, kHalf - 0.25f}, {2 * kHalf, 3, 0.5f});
    box(e, {-kHalf + 0.25f, 1.5f, 0}, {0.5f, 3, 2 * kHalf});
    box(e, {kHalf - 0.25f, 1.5f, 0}, {0.5f, 3, 2 * kHalf});
    Lcg rng(12345);
    for (int i = 0; i < 200; ++i) {
      const Vec3 size{rng.next(1, 5), rng.next(0.6f, 3.5f), rng.next(1, 5)};
      const Vec3 at{rng.next(-kHalf + 4, kHalf - 4), size.y / 2, rng.next(-kHalf + 4, kHalf - 4)};
      if (std::abs(at.x) < 6 && std::abs(at.z) < 6) continue;  // keep the player's spot clear
      box(e, at, size, rng.next(0, 90));
    }
    GameObject& mgr = e.createObject("NPC Manager");
    mgr.addComponent<NpcRoster>();

    GameObject& p = e.createObject("Player");
    p.setActive(false);
    p.tag = "Player";
    p.layer = 11;
    p.transform().setPosition({0, 0.9f, 0});
    auto* cap = p.addComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.8f;
    cap->kinematic = true;
    p.addComponent<InputState>()->manualInput = true;
    p.addComponent<PlayerWalker>();
    p.addComponent<PlayerVitals>()->invulnerable = true;
    p.setActive(true);

    for (int i = 0; i < count; ++i) {
      Vec3 at{rng.next(-kHalf + 3, kHalf - 3), 0, rng.next(-kHalf + 3, kHalf - 3)};
      GameObject& z = e.createObject("Zombie");
      z.setActive(false);
      z.layer = 13;
      z.transform().setPosition(at);
      auto* nav = z.addComponent<NavMeshAgent>();
      nav->radius = 0.35f;
      nav->height = 1.8f;
      z.addComponent<Animator>();
      z.addComponent<BodyDamage>()->hitPoints = 100;
      z.addComponent<NpcGun>();
      auto* ai = z.addComponent<AI>();
      ai->huntPlayer = true;
      ai->runSpeed = 3.5f;
      ai->eyeHeight = 1.6f;
      ai->shootRange = 2.0f;
      GameObject& torso = e.createObject("Torso", &z);
      torso.layer = 13;
      torso.tag = "Flesh";
      torso.transform().setPosition(at + Vec3{0, 1.15f, 0});
      auto* c = torso.addComponent<BoxCollider>();
      c->size = {0.5f, 0.6f, 0.28f};
      c->kinematic = true;
      torso.addComponent<HitZone>();
      z.setActive(true);
    }
    e.stepSeconds(3);  // past the first second and into the chase
  }
  Engine e;
};

// Besides the frame, the share of it that DetourCrowd's update took in those very frames
// (`crowd_ms`) and the frame over that share (`x_crowd`): the cost of everything the game adds to
// the crowd, on the same agents in the same state.
void BM_HuntFrame(benchmark::State& state) {
  HuntWorld w(static_cast<int>(state.range(0)));
  NavScene& nav = NavScene::of(w.e);
  double crowd = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    w.e.step();
    crowd += nav.lastCrowdSeconds();
  }
  const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto frames = static_cast<double>(state.iterations());
  const auto agents = static_cast<double>(state.range(0));
  state.counters["agents"] = agents;
  state.counters["crowd_ms"] = frames > 0 ? 1000.0 * crowd / frames : 0.0;
  state.counters["x_crowd"] = crowd > 0 ? whole / crowd : 0.0;
  // Per zombie and frame: the whole frame, and what the game adds to the crowd's share of it.
  state.counters["us_per_zombie"] = frames > 0 ? 1e6 * whole / frames / agents : 0.0;
  state.counters["own_us_per_zombie"] = frames > 0 ? 1e6 * (whole - crowd) / frames / agents : 0.0;
}
BENCHMARK(BM_HuntFrame)->Arg(50)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same world, only DetourCrowd's step of the same agents (their paths set by the hunt).
void BM_CrowdOnly(benchmark::State& state) {
  HuntWorld w(static_cast<int>(state.range(0)));
  NavCrowd* crowd = NavScene::of(w.e).crowd();
  if (!crowd) {
    state.SkipWithError("no crowd");
    return;
  }
  const float dt = w.e.time().fixedDeltaTime;
  for (auto _ : state) crowd->update(dt);
  state.counters["agents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CrowdOnly)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
