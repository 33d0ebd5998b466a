/*
 * Each late update first plays a heartbeat if one is due, then copies the rim's strength into the
 * canvas group's alpha. Both steps read the shared PlayerVitals afresh, so nextBeat_ is the only
 * state carried between frames. The beat comes first because a missing canvas group ends the
 * update early.
 */
#include "game/level/HurtVignette.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/PlayerVitals.h"

namespace ql {

float HurtVignette::strength() const {
  const PlayerVitals* p = PlayerVitals::instance.get();
  if (!p) return 0;
  float a = std::clamp(p->painFadeAmt, 0.0f, 1.0f) * hitAlpha;
  // With the default numbers, 15 hit points give 0.4 * (1 - 15/60) = 0.3. The larger of flash and
  // rim wins; they are not added.
  if (p->hitPoints > 0 && p->hitPoints < lowHealth && lowHealth > 0)
    a = std::max(a, lowHealthAlpha * (1 - p->hitPoints / lowHealth));
  return std::clamp(a, 0.0f, 1.0f);
}

void HurtVignette::beat() {
  PlayerVitals* p = PlayerVitals::instance.get();
  if (!p || !(p->hitPoints > 0) || !(p->hitPoints < lowHealth) || !(lowHealth > 0)) {
    nextBeat_ = -1;  // the next low spell starts with a beat at once
    return;
  }
  const double now = time().time;
  if (nextBeat_ >= 0 && now < nextBeat_) return;
  const float nearDeath = std::clamp(1 - p->hitPoints / lowHealth, 0.0f, 1.0f);
  KitAudio::playAt(p->gameObject(), heartbeat, quietBeat + (loudBeat - quietBeat) * nearDeath);
  // At 15 of 60 hit points nearDeath is 0.75, so the next beat is 1.0 - 0.5 * 0.75 = 0.625 s away.
  nextBeat_ = now + std::max(0.2f, slowBeat + (fastBeat - slowBeat) * nearDeath);
}

void HurtVignette::LateUpdate() {
  beat();
  CanvasGroup* g = vignette.get();
  if (!g) return;
  const float a = strength();
  if (g->alpha != a) g->alpha = a;
}

QL_REFLECT(HurtVignette) {
  t.field("vignette", &HurtVignette::vignette);
  t.field("hitAlpha", &HurtVignette::hitAlpha);
  t.field("lowHealth", &HurtVignette::lowHealth);
  t.field("lowHealthAlpha", &HurtVignette::lowHealthAlpha);
  t.field("heartbeat", &HurtVignette::heartbeat);
  t.field("slowBeat", &HurtVignette::slowBeat);
  t.field("fastBeat", &HurtVignette::fastBeat);
  t.field("quietBeat", &HurtVignette::quietBeat);
  t.field("loudBeat", &HurtVignette::loudBeat);
}

}  // namespace ql
