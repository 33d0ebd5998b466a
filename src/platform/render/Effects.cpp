#include "platform/render/Effects.h"

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

struct Recipe {
  int count;
  float speedMin, speedMax;  // metres per second
  float spread;              // 0: along the direction only, 1: any way
  float lifeMin, lifeMax;    // seconds
  float size0, size1;        // metres across at birth and death
  Color color0, color1;
  float gravity;  // metres per second squared, downward
  float drag;     // fraction of speed lost per second
  bool additive;
};

// Tuned by eye at 1280x720: a flash reads for two or three frames, sparks fly and fall, blood
// sprays back towards the shooter and hangs a little, a blast is a fireball rising off the ground
// over slower smoke.
Recipe recipe(EffectKind k) {
  switch (k) {
    case EffectKind::MuzzleFlash:
      return {6, 0.5f, 2.5f, 0.35f, 0.04f, 0.07f, 0.22f, 0.05f, {1, 0.85f, 0.4f, 1}, {1, 0.4f, 0.1f, 0},
              0, 4,    true};
    case EffectKind::HitSpark:
      return {10,   2.5f, 6.0f, 0.6f, 0.15f, 0.35f, 0.05f, 0.01f, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0},
              9.8f, 1,    true};
    case EffectKind::BloodPuff:
      return {
          18,   0.8f, 3.0f, 0.6f, 0.35f, 0.7f, 0.12f, 0.3f, {0.7f, 0.03f, 0.03f, 1}, {0.35f, 0.0f, 0.0f, 0},
          4.5f, 2,    false};
    case EffectKind::GrenadeBlast:
      return {48, 2.5f, 10.0f, 0.75f, 0.45f, 1.0f, 1.2f, 3.0f, {1, 0.78f, 0.32f, 1}, {0.25f, 0.22f, 0.2f, 0},
              -1, 2.5f, true};
    case EffectKind::Dust:
      return {
          8,    0.3f, 1.2f, 0.8f, 0.5f, 1.0f, 0.15f, 0.5f, {0.6f, 0.56f, 0.5f, 0.6f}, {0.6f, 0.56f, 0.5f, 0},
          0.5f, 2,    false};
  }
  return {1, 0, 0, 1, 0.1f, 0.1f, 0.1f, 0.1f, {1, 1, 1, 1}, {1, 1, 1, 0}, 0, 0, false};
}

Color mix(Color a, Color b, float t) {
  return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)};
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

float Effects::rnd() {
  // xorshift32: cheap, and independent of the game's seeded random source.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 Effects::rndDir() {
  for (int i = 0; i < 8; ++i) {
    Vec3 v{rnd() * 2 - 1, rnd() * 2 - 1, rnd() * 2 - 1};
    float l = v.length();
    if (l > 0.05f && l <= 1) return v / l;
  }
  return Vec3::up();
}

void Effects::burst(const Spawn& s, float particleScale) {
  if (!finite(s.position) || !finite(s.direction)) return;
  const Recipe r = recipe(s.kind);
  float scale = std::isfinite(s.scale) ? clampf(s.scale, 0.1f, 10.0f) : 1.0f;
  int n = std::max(1, static_cast<int>(std::lround(r.count * clamp01(particleScale))));
  Vec3 dir = s.direction.sqrLength() > 1e-8f ? s.direction.normalized() : Vec3{};
  for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
    Vec3 d = dir.sqrLength() > 0 ? (dir * (1 - r.spread) + rndDir() * r.spread) : rndDir();
    if (d.sqrLength() < 1e-8f) d = Vec3::up();
    d = d.normalized();
    Bit b;
    b.position = s.position;
    b.velocity = d * (lerpf(r.speedMin, r.speedMax, rnd()) * scale);
    b.age = 0;
    b.life = lerpf(r.lifeMin, r.lifeMax, rnd());
    b.size0 = r.size0 * scale * lerpf(0.7f, 1.3f, rnd());
    b.size1 = r.size1 * scale;
    b.color0 = r.color0;
    b.color1 = r.color1;
    b.gravity = r.gravity;
    b.drag = r.drag;
    b.additive = r.additive;
    particles_.push_back(b);
  }
  if (s.kind == EffectKind::GrenadeBlast) blastSmoke(s, std::max(1, n / 2), scale);
  if (s.kind == EffectKind::MuzzleFlash || s.kind == EffectKind::GrenadeBlast) glowFor(s, scale);
}

void Effects::blastSmoke(const Spawn& s, int count, float scale) {
  // Smoke that outlives the fireball.
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    Bit b;
    b.position = s.position + rndDir() * (0.5f * scale);
    b.velocity = (rndDir() + Vec3::up()) * (0.8f * scale);
    b.age = 0;
    b.life = lerpf(1.2f, 2.2f, rnd());
    b.size0 = 0.8f * scale;
    b.size1 = 2.6f * scale;
    b.color0 = {0.2f, 0.19f, 0.18f, 0.7f};
    b.color1 = {0.3f, 0.3f, 0.3f, 0};
    b.gravity = -0.6f;
    b.drag = 1.5f;
    b.additive = false;
    particles_.push_back(b);
  }
}

void Effects::glowFor(const Spawn& s, float scale) {
  // A flash lights the gun, the hands and the wall ahead for two or three frames; a blast lights
  // the street around it for a third of a second.
  const bool flash = s.kind == EffectKind::MuzzleFlash;
  Glow g{s.position + (flash ? s.direction.normalized() * 0.3f : Vec3{0, 1.5f, 0}) * scale,
         flash ? Color{1, 0.72f, 0.35f, 1} : Color{1, 0.6f, 0.25f, 1},
         flash ? 2.5f : 6.0f,
         (flash ? 6.0f : 16.0f) * scale,
         0,
         flash ? 0.06f : 0.35f};
  if (!finite(g.position)) g.position = s.position;
  if (glows_.size() >= kMaxGlows) glows_.erase(glows_.begin());  // the oldest has faded most
  glows_.push_back(g);
}

void Effects::advance(double now, float particleScale) {
  float dt = drawnOnce_ ? static_cast<float>(now - now_) : 0.0f;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // After a long hitch sparks age fully but move as if a quarter second passed.
  const float moveDt = std::min(dt, 0.25f);
  now_ = now;
  drawnOnce_ = true;
  for (const Spawn& s : pending_) burst(s, particleScale);
  pending_.clear();
  for (Bit& b : particles_) {
    b.age += dt;
    b.velocity.y -= b.gravity * moveDt;
    b.velocity *= std::max(0.0f, 1.0f - b.drag * moveDt);
    b.position += b.velocity * moveDt;
  }
  std::erase_if(particles_, [](const Bit& b) { return b.age >= b.life; });
  for (Glow& g : glows_) g.age += dt;
  std::erase_if(glows_, [](const Glow& g) { return g.age >= g.life; });
  moveCases(dt, moveDt);
}

void Effects::moveCases(float dt, float moveDt) {
  for (Case& c : cases_) {
    c.age += dt;
    c.velocity.y -= 9.8f * moveDt;
    c.position += c.velocity * moveDt;
    // End over end, about twenty turns a second.
    c.rotation = (c.rotation * Quat::angleAxis(7200.0f * moveDt, Vec3{0.2f, 1, 0}.normalized())).normalized();
  }
  std::erase_if(cases_, [](const Case& c) {
    return c.age >= kCaseLife || c.position.y <= c.floorY || !finite(c.position);
  });
}

void Effects::emit(FrameDesc& frame, bool lights) {
  if (lights)
    for (const Glow& g : glows_) {
      const float fade = 1.0f - clamp01(g.age / g.life);
      frame.pointLights.push_back({g.position, g.color, g.intensity * fade * fade, g.range});
    }
  for (const Bit& b : particles_) {
    float t = b.life > 0 ? clamp01(b.age / b.life) : 1.0f;
    frame.particles.push_back(
        {b.position, lerpf(b.size0, b.size1, t), mix(b.color0, b.color1, t), b.additive});
  }
  if (caseMesh_ != kInvalidId)
    for (const Case& c : cases_) {
      // The cylinder's length lies on its y: turned onto the case's forward.
      const Vec3 size{c.length * 0.4f, c.length * 0.5f, c.length * 0.4f};
      frame.items.push_back({caseMesh_,
                             caseMaterial_,
                             Mat4::trs(c.position, c.rotation * Quat::euler(90, 0, 0), size),
                             {1, 1, 1, 1}});
    }
  for (const Line& l : lines_) frame.lines.push_back({l.from, l.to, l.color, l.onTop});
  // Lines live until their time is up, and at least for the one frame that draws them.
  std::erase_if(lines_, [this](const Line& l) { return l.until <= now_; });
}

}  // namespace ql
