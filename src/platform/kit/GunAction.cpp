#include "platform/kit/GunAction.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/Physics.h"
#include "platform/render/Effects.h"

namespace ql {

namespace {

Ref<GameObject> child(Transform& t, const std::string& name) {
  if (name.empty()) return {};
  Transform* c = t.find(name);
  return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
}

float ease(float t) { return t * t * (3 - 2 * t); }

// How far open the action is at `t` seconds into its cycle of `length`: snaps back over the first
// 40 %, eases home over the rest.
float openShare(float t, float length) {
  const float p = t / std::max(length, 1e-3f);
  if (p <= 0 || p >= 1) return 0;
  return p < 0.4f ? ease(p / 0.4f) : ease((1 - p) / 0.6f);
}

// The magazine's drop at `p` 0..1 of the reload: out from 20 % to 30 %, back home by 55 % (when
// the gun's slap comes), held there.
float dropShare(float p) {
  if (p < 0.2f || p > 0.55f) return 0;
  if (p < 0.3f) return ease((p - 0.2f) / 0.1f);
  if (p < 0.42f) return 1;
  return ease((0.55f - p) / 0.13f);
}

}  // namespace

void GunAction::Start() {
  slide_ = child(transform(), slide);
  spinner_ = child(transform(), spinner);
  magazine_ = child(transform(), magazine);
  if (GameObject* s = slide_.get()) slideRest_ = s->transform().localPosition;
  if (GameObject* s = spinner_.get()) spinRest_ = s->transform().localRotation;
  if (GameObject* m = magazine_.get()) magazineRest_ = m->transform().localPosition;
  if (const WeaponUnit* w = getComponent<WeaponUnit>()) lastShot_ = w->shootStartTime;
}

void GunAction::Update() {
  // Nobody sees it: no motion, no cases.
  if (!Effects::find(engine())) return;
  const WeaponUnit* w = getComponent<WeaponUnit>();
  if (!w) return;
  const double now = time().time;
  cycle(*w, now);
  reloadMagazine(*w, now);
}

void GunAction::cycle(const WeaponUnit& w, double now) {
  if (w.shootStartTime > lastShot_) {
    lastShot_ = w.shootStartTime;
    cycleStart_ = now + cycleDelay;
    ejectPending_ = ejects;
    spinTarget_ += spinPerShot;
  }
  const float t = cycleStart_ < 0 ? -1 : static_cast<float>(now - cycleStart_);
  // The case leaves as the action opens fully.
  if (ejectPending_ && t >= cycleTime * 0.4f - 1e-4f) {
    ejectPending_ = false;
    eject();
  }
  if (GameObject* s = slide_.get())
    s->transform().localPosition = slideRest_ - Vec3{0, 0, slideTravel * openShare(t, cycleTime)};
  if (GameObject* s = spinner_.get()) {
    spin_ += (spinTarget_ - spin_) * clamp01(25.0f * time().deltaTime);
    s->transform().localRotation = spinRest_ * Quat::angleAxis(spin_, Vec3::forward());
  }
}

void GunAction::reloadMagazine(const WeaponUnit& w, double now) {
  GameObject* m = magazine_.get();
  if (!m) return;
  float drop = 0;
  if (w.reloading) {
    if (reloadStart_ < 0) reloadStart_ = now;
    drop = dropShare(clamp01(static_cast<float>(now - reloadStart_) / std::max(w.reloadTime, 0.05f)));
  } else {
    reloadStart_ = -1;
  }
  m->transform().localPosition = magazineRest_ - Vec3{0, magazineDrop * drop, 0};
}

float GunAction::floorBelow(Vec3 from) const {
  // The first thing below that is not the shooter.
  const PlayerVitals* me = getComponentInParent<PlayerVitals>();
  for (const RaycastHit& h : Physics::RaycastAll(engine(), from, {0, -1, 0}, 4.0f)) {
    const GameObject* g = h.gameObject();
    if (g && (!me || g->getComponentInParent<PlayerVitals>() != me)) return h.point.y;
  }
  return from.y - 4.0f;
}

void GunAction::eject() {
  Effects* fx = Effects::find(engine());
  if (!fx) return;
  const Transform& t = transform();
  const Vec3 port = t.transformPoint(ejectPort);
  // A little scatter so a burst does not fly as one string.
  const float k = 0.85f + 0.3f * static_cast<float>((casesEjected_ * 7919) % 100) / 100.0f;
  const Vec3 speed = t.transformDirection(scale(ejectSpeed, {k, 2 - k, 1}));
  fx->ejectCase(port, speed, t.rotation(), floorBelow(port), caseLength);
  ++casesEjected_;
}

QL_REFLECT(GunAction) {
  t.field("slide", &GunAction::slide);
  t.field("slideTravel", &GunAction::slideTravel);
  t.field("cycleDelay", &GunAction::cycleDelay);
  t.field("cycleTime", &GunAction::cycleTime);
  t.field("spinner", &GunAction::spinner);
  t.field("spinPerShot", &GunAction::spinPerShot);
  t.field("magazine", &GunAction::magazine);
  t.field("magazineDrop", &GunAction::magazineDrop);
  t.field("ejects", &GunAction::ejects);
  t.field("ejectPort", &GunAction::ejectPort);
  t.field("ejectSpeed", &GunAction::ejectSpeed);
  t.field("caseLength", &GunAction::caseLength);
}

}  // namespace ql
