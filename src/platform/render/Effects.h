#pragma once
// Short-lived visual effects as an engine service: muzzle flashes, hit sparks, blood puffs, the
// grenade's blast, spent cases thrown from the guns, and debug lines (agent paths). Game code
// only queues them:
//
//   if (Effects* fx = Effects::find(engine())) fx->spawn(EffectKind::BloodPuff, hit.point, hit.normal);
//   Effects::of(engine()).line(from, to, {0, 1, 0, 1}, 0.3f);
//
// A renderer that draws pixels makes the service on its first frame; headless runs never have
// one, so find() lets gameplay skip the effects there at the cost of one lookup.
// of(), find(), spawn() and line() are defined here so that code which never draws (headless tests
// of the game, the kit) can call them without linking the renderer; the scene renderer simulates
// and draws them. Flashes and blasts also light their surroundings for a moment.
// Effects run on game time, so they freeze with the game at time scale 0, and use their own
// random source so drawing never changes the game's random sequence.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/FrameDesc.h"

namespace ql {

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

  // The service where something draws it; nullptr otherwise.
  static Effects* find(Engine& engine) { return engine.service<Effects>(); }

  // scale multiplies size and spread (a bigger gun's flash, a boss's blood).
  void spawn(EffectKind kind, Vec3 position, Vec3 direction = {}, float scale = 1.0f) {
    if (pending_.size() < kMaxPending) pending_.push_back({kind, position, direction, scale});
  }
  // A spent case of `length` metres thrown from `position` at `velocity` (m/s), lying along
  // `rotation`'s forward; it tumbles and falls, and is gone after kCaseLife seconds or when it
  // reaches `floorY`. The oldest goes when kMaxCases fly at once.
  void ejectCase(Vec3 position, Vec3 velocity, Quat rotation, float floorY, float length) {
    if (cases_.size() >= kMaxCases) cases_.erase(cases_.begin());
    cases_.push_back({position, velocity, rotation, floorY, length, 0});
  }
  // A line for `seconds` of game time (0: the next drawn frame only).
  void line(Vec3 from, Vec3 to, Color color, float seconds = 0.0f, bool onTop = false) {
    if (lines_.size() < kMaxLines) lines_.push_back({from, to, color, now_ + seconds, onTop});
  }
  void clear() {
    pending_.clear();
    lines_.clear();
    particles_.clear();
    glows_.clear();
    cases_.clear();
  }
  // Spawns queued since the renderer last took them, oldest first.
  const std::vector<Spawn>& pending() const { return pending_; }

  // ---- the renderer's side
  // Turns queued spawns into particles and moves them on to game time `now` (seconds).
  // particleScale: the share of each burst's particles to make (quality), 0..1.
  void advance(double now, float particleScale = 1.0f);
  // Adds the live particles and lines to the frame; with `lights`, the flashes' short point
  // lights too (they take places of the renderer's few light slots, so low quality goes without).
  void emit(FrameDesc& frame, bool lights = true);
  std::size_t liveParticles() const { return particles_.size(); }
  std::size_t pendingSpawns() const { return pending_.size(); }
  std::size_t liveGlows() const { return glows_.size(); }
  std::size_t liveCases() const { return cases_.size(); }
  // The mesh (a cylinder 1 across and 2 long on y) and material the cases are drawn with; until
  // they are set, cases fly unseen.
  void setCaseLook(MeshId mesh, MaterialId material) {
    caseMesh_ = mesh;
    caseMaterial_ = material;
  }
  bool hasCaseLook() const { return caseMesh_ != kInvalidId; }

  static constexpr std::size_t kMaxPending = 512;
  static constexpr std::size_t kMaxLines = 4096;
  static constexpr std::size_t kMaxParticles = 4096;
  static constexpr std::size_t kMaxGlows = 4;   // a machine gun's flashes overlap; keep a few
  static constexpr std::size_t kMaxCases = 24;  // a minigun's stream; one instanced draw
  static constexpr float kCaseLife = 1.0f;      // s

 private:
  struct Bit {
    Vec3 position, velocity;
    float age, life;
    float size0, size1;
    Color color0, color1;
    float gravity, drag;
    bool additive;
  };
  // A light that flares up with a flash and dies away.
  struct Glow {
    Vec3 position;
    Color color;
    float intensity, range;  // at its brightest
    float age, life;         // seconds
  };
  struct Case {
    Vec3 position, velocity;
    Quat rotation;
    float floorY, length, age;
  };
  void moveCases(float dt, float moveDt);
  void burst(const Spawn& s, float particleScale);
  void blastSmoke(const Spawn& s, int count, float scale);
  void glowFor(const Spawn& s, float scale);
  float rnd();  // 0..1
  Vec3 rndDir();

  std::vector<Spawn> pending_;
  std::vector<Line> lines_;
  std::vector<Bit> particles_;
  std::vector<Glow> glows_;
  std::vector<Case> cases_;
  MeshId caseMesh_ = kInvalidId;
  MaterialId caseMaterial_ = kInvalidId;
  double now_ = 0;
  bool drawnOnce_ = false;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace ql
