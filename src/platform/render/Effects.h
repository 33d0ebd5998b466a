#pragma once
// Short-lived visual effects as an engine service: muzzle flashes, hit sparks, blood puffs, the
// grenade's blast, and debug lines (agent paths). Game code only queues them:
//
//   Effects::of(engine()).spawn(EffectKind::BloodPuff, hit.point, hit.normal);
//   Effects::of(engine()).line(from, to, {0, 1, 0, 1}, 0.3f);
//
// of(), spawn() and line() are defined here so that code which never draws (headless tests of the
// game) can call them without linking the renderer; the scene renderer simulates and draws them.
// Effects run on game time, so they freeze with the game at time scale 0, and use their own
// random source so drawing never changes the game's random sequence.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace ql {

struct FrameDesc;

enum class EffectKind : std::uint8_t { MuzzleFlash, HitSpark, BloodPuff, GrenadeBlast, Dust };

class Effects {
 public:
  struct Spawn {
    EffectKind kind;
    Vec3 position;
    Vec3 direction;  // the way the effect faces (surface normal, barrel); zero: any way
    float scale;
  };
  struct Line {
    Vec3 from, to;
    Color color;
    double until;  // game time the line goes away
    bool onTop;
  };

  static Effects& of(Engine& engine) {
    if (Effects* e = engine.service<Effects>()) return *e;
    Effects& e = engine.setService(std::make_shared<Effects>());
    Engine* eng = &engine;
    // A new scene starts with a clean sky: nothing of the old map's effects carries over.
    engine.addSceneUnloadHook([eng] {
      if (Effects* fx = eng->service<Effects>()) fx->clear();
    });
    e.now_ = engine.time().time;
    return e;
  }

  // scale multiplies size and spread (a bigger gun's flash, a boss's blood).
  void spawn(EffectKind kind, Vec3 position, Vec3 direction = {}, float scale = 1.0f) {
    if (pending_.size() < kMaxPending) pending_.push_back({kind, position, direction, scale});
  }
  // A line for `seconds` of game time (0: the next drawn frame only).
  void line(Vec3 from, Vec3 to, Color color, float seconds = 0.0f, bool onTop = false) {
    if (lines_.size() < kMaxLines) lines_.push_back({from, to, color, now_ + seconds, onTop});
  }
  void clear() {
    pending_.clear();
    lines_.clear();
    particles_.clear();
  }

  // ---- the renderer's side
  // Turns queued spawns into particles and moves them on to game time `now` (seconds).
  // particleScale: the share of each burst's particles to make (quality), 0..1.
  void advance(double now, float particleScale = 1.0f);
  // Adds the live particles and lines to the frame.
  void emit(FrameDesc& frame);
  std::size_t liveParticles() const { return particles_.size(); }
  std::size_t pendingSpawns() const { return pending_.size(); }

  static constexpr std::size_t kMaxPending = 512;
  static constexpr std::size_t kMaxLines = 4096;
  static constexpr std::size_t kMaxParticles = 4096;

 private:
  struct Bit {
    Vec3 position, velocity;
    float age, life;
    float size0, size1;
    Color color0, color1;
    float gravity, drag;
    bool additive;
  };
  void burst(const Spawn& s, float particleScale);
  float rnd();  // 0..1
  Vec3 rndDir();

  std::vector<Spawn> pending_;
  std::vector<Line> lines_;
  std::vector<Bit> particles_;
  double now_ = 0;
  bool drawnOnce_ = false;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace ql
