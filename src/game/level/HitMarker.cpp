/*
 * Show stamps the struck marker with the game time and its pop scale, and LateUpdate then derives
 * opacity and size from the age of that stamp until fade marks it as no longer live. Awake must
 * come first, since it records the sizes that the scaling starts from.
 */
#include "game/level/HitMarker.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ql {

namespace {

constexpr float kSettleSeconds = 0.08f;

RectTransform* rectOf(const Ref<CanvasGroup>& g) {
  CanvasGroup* c = g.get();
  return c ? c->getComponent<RectTransform>() : nullptr;
}

}  // namespace

void HitMarker::Awake() {
  for (auto [flash, marker] : {std::pair{&body_, &bodyMarker}, std::pair{&head_, &headMarker}}) {
    // Every later size is computed from this one, so repeated pops do not add up.
    if (RectTransform* r = rectOf(*marker)) flash->size = r->sizeDelta;
    if (CanvasGroup* g = marker->get()) g->alpha = 0;
  }
}

void HitMarker::Show(bool head, bool killed) {
  const double now = time().time;
  Flash& on = head ? head_ : body_;
  Flash& off = head ? body_ : head_;
  on.at = now;
  on.pop = killed ? killPopScale : popScale;
  on.live = true;
  // One marker at a time: a body hit right after a head hit takes its place.
  off.at = -1e9;
  if (AudioSource* s = sounds.get())
    s->PlayOneShot(killed ? killSound : hitSound, killed ? killVolume : hitVolume);
  // Faded at once: the struck marker starts at full opacity and pop size, while the other's
  // ancient stamp hides it.
  fade(body_, bodyMarker, now);
  fade(head_, headMarker, now);
}

float HitMarker::shown(bool head) const {
  const Flash& f = head ? head_ : body_;
  // Subtracted as doubles, so a long session costs no precision.
  const float age = static_cast<float>(time().time - f.at);
  if (age < 0 || age >= showSeconds || showSeconds <= 0) return 0;
  const float t = age / showSeconds;
  return 1 - t * t;  // holds bright, then drops away
}

void HitMarker::fade(Flash& f, const Ref<CanvasGroup>& marker, double now) {
  if (!f.live) return;
  // Told apart by address, so f must be the member itself, not a copy.
  const bool head = &f == &head_;
  const float a = shown(head);
  if (CanvasGroup* g = marker.get()) g->alpha = a;
  if (RectTransform* r = rectOf(marker)) {
    // With a pop of 1.35, the scale is 1.175 after 0.04 s and 1 from 0.08 s on.
    const float settle = std::clamp(static_cast<float>(now - f.at) / kSettleSeconds, 0.0f, 1.0f);
    r->sizeDelta = f.size * (f.pop + (1 - f.pop) * settle);
  }
  if (a <= 0) f.live = false;  // gone: nothing to do until the next hit
}

void HitMarker::LateUpdate() {
  if (!body_.live && !head_.live) return;
  const double now = time().time;
  fade(body_, bodyMarker, now);
  fade(head_, headMarker, now);
}

QL_REFLECT(HitMarker) {
  t.field("bodyMarker", &HitMarker::bodyMarker);
  t.field("headMarker", &HitMarker::headMarker);
  t.field("showSeconds", &HitMarker::showSeconds);
  t.field("popScale", &HitMarker::popScale);
  t.field("killPopScale", &HitMarker::killPopScale);
  t.field("sounds", &HitMarker::sounds);
  t.field("hitSound", &HitMarker::hitSound);
  t.field("killSound", &HitMarker::killSound);
  t.field("hitVolume", &HitMarker::hitVolume);
  t.field("killVolume", &HitMarker::killVolume);
}

}  // namespace ql
