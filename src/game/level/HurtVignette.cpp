#include "game/level/HurtVignette.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/kit/PlayerVitals.h"

namespace ql {

float HurtVignette::strength() const {
  const PlayerVitals* p = PlayerVitals::instance.get();
  if (!p) return 0;
  float a = std::clamp(p->painFadeAmt, 0.0f, 1.0f) * hitAlpha;
  if (p->hitPoints > 0 && p->hitPoints < lowHealth && lowHealth > 0)
    a = std::max(a, lowHealthAlpha * (1 - p->hitPoints / lowHealth));
  return std::clamp(a, 0.0f, 1.0f);
}

void HurtVignette::LateUpdate() {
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
}

}  // namespace ql
