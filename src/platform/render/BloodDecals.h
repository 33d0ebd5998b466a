#pragma once
// Blood splashed on the floors and walls near a hit, as an engine service like Effects: the kit
// adds splats, the scene renderer draws them. A fixed pool: past kMax the oldest splat gives up
// its place; each lies kLife seconds, then fades. Splats are flat shapes laid a centimetre off
// the surface and drawn blended, a few shapes in all, so they cost a few draws however many lie
// about. Headless runs never make the service (see of() and find()); add() and the pool are
// inline so the kit can splash without linking the renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/FrameDesc.h"

namespace ql {

class Renderer;

class BloodDecals {
 public:
  static constexpr std::size_t kMax = 48;
  static constexpr int kShapes = 4;
  static constexpr double kLife = 30;  // s before a splat starts to fade
  static constexpr double kFade = 3;   // s it takes to fade

  struct Decal {
    Vec3 point, normal;
    float size = 0.5f;  // m across
    float spin = 0;     // degrees about the normal
    int shape = 0;
    double born = 0;  // game time
  };

  static BloodDecals& of(Engine& engine) {
    if (BloodDecals* d = engine.service<BloodDecals>()) return *d;
    BloodDecals& d = engine.setService(std::make_shared<BloodDecals>());
    Engine* eng = &engine;
    engine.addSceneUnloadHook([eng] {
      if (BloodDecals* b = eng->service<BloodDecals>()) b->decals_.clear();
    });
    return d;
  }
  static BloodDecals* find(Engine& engine) { return engine.service<BloodDecals>(); }

  void add(Vec3 point, Vec3 normal, float size, double now) {
    if (normal.sqrLength() < 1e-8f) return;
    state_ = state_ * 1664525u + 1013904223u;
    Decal d{point,
            normal.normalized(),
            size,
            static_cast<float>(state_ >> 8) / 16777216.0f * 360.0f,
            static_cast<int>((state_ >> 4) % kShapes),
            now};
    if (decals_.size() < kMax) {
      decals_.push_back(d);
    } else {
      decals_[next_] = d;  // the oldest
      next_ = (next_ + 1) % kMax;
    }
  }
  const std::vector<Decal>& decals() const { return decals_; }

  // Draw items for the splats still showing; their meshes and material are made on first use.
  void emit(FrameDesc& frame, Renderer& renderer, double now);

 private:
  std::vector<Decal> decals_;
  std::size_t next_ = 0;
  std::uint32_t state_ = 0x2545f491u;  // its own numbers: drawing never touches the game's
  MeshId shapes_[kShapes] = {};
  MaterialId material_ = kInvalidId;
};

}  // namespace ql
