#include "game/level/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace ql {

CanvasGroup& DamageIndicator::group() {
  if (!canvasGroup) {
    CanvasGroup* g = getComponent<CanvasGroup>();
    canvasGroup = Ref<CanvasGroup>(g ? g : gameObject().addComponent<CanvasGroup>());
  }
  return *canvasGroup;
}

RectTransform& DamageIndicator::rectangle() {
  if (!rect) {
    RectTransform* r = getComponent<RectTransform>();
    rect = Ref<RectTransform>(r ? r : gameObject().addComponent<RectTransform>());
  }
  return *rect;
}

void DamageIndicator::Register(GameObject* target, GameObject* playerNode,
                               std::function<void()> onUnregister) {
  Target = Ref<GameObject>(target);
  player = Ref<GameObject>(playerNode);
  unRegister = std::move(onUnregister);
  StartCoroutine(rotateToTheTarget(), "rotate");
  StartTimer();
}

void DamageIndicator::Restart() {
  timer = maxTimer;
  StartTimer();
}

void DamageIndicator::StartTimer() {
  if (IE_Countdown.running()) StopCoroutine(IE_Countdown);
  IE_Countdown = StartCoroutine(countdown(), "countdown");
}

Routine DamageIndicator::countdown() {
  while (group().alpha < 1.0f) {
    group().alpha = std::min(1.0f, group().alpha + kFadeInPerSecond * time().deltaTime);
    co_await nextFrame();
  }
  while (timer > 0) {
    timer -= kHoldStep;
    co_await waitSeconds(kHoldStep);
  }
  while (group().alpha > 0.0f) {
    group().alpha = std::max(0.0f, group().alpha - kFadeOutPerSecond * time().deltaTime);
    co_await nextFrame();
  }
  // The owner's entry goes first, so a raise in this same frame makes a fresh indicator.
  if (unRegister) unRegister();
  engine().destroy(gameObject());
}

Routine DamageIndicator::rotateToTheTarget() {
  for (;;) {
    if (GameObject* t = Target.get()) {
      tPos = t->transform().position();
      tRot = t->transform().rotation();
    }
    if (GameObject* p = player.get()) {
      const Quat q = Quat::lookRotation(p->transform().position() - tPos);
      // Only the heading matters: a turn about the screen's axis by the opposite of it.
      tRot = Quat{0, 0, -q.y, q.w};
      const float len = std::sqrt(tRot.z * tRot.z + tRot.w * tRot.w);
      tRot = len > 1e-6f ? Quat{0, 0, tRot.z / len, tRot.w / len} : Quat::identity();
      const float heading = p->transform().eulerAngles().y;
      const Quat turn = tRot * Quat::euler(0, 0, heading);
      rectangle().transform().localRotation = turn;
      placePieces(turn.eulerAngles().z);
    }
    co_await nextFrame();
  }
}

// A turn of 0 points at an attacker behind the player (the bottom of the screen); it counts
// anticlockwise, so 90 is an attacker on the right.
void DamageIndicator::placePieces(float turnDegrees) {
  // Two passes over the children (count, then place) so that nothing is allocated per frame.
  std::size_t count = 0;
  for (Transform* c : transform().children())
    if (c->gameObject().getComponent<RectTransform>()) ++count;
  const float middle = 0.5f * static_cast<float>(count > 0 ? count - 1 : 0);
  std::size_t i = 0;
  for (Transform* c : transform().children()) {
    RectTransform* piece = c->gameObject().getComponent<RectTransform>();
    if (!piece) continue;
    const float a = (turnDegrees + (static_cast<float>(i++) - middle) * arcStep) * kDeg2Rad;
    piece->anchoredPosition = {arcRadius * std::sin(a), -arcRadius * std::cos(a)};
  }
}

QL_REFLECT(DamageIndicator) {
  t.field("arcRadius", &DamageIndicator::arcRadius);
  t.field("arcStep", &DamageIndicator::arcStep);
  t.field("timer", &DamageIndicator::timer);
  t.field("canvasGroup", &DamageIndicator::canvasGroup);
  t.field("rect", &DamageIndicator::rect);
  t.field("Target", &DamageIndicator::Target);
  t.field("player", &DamageIndicator::player);
  t.field("tPos", &DamageIndicator::tPos);
  t.field("tRot", &DamageIndicator::tRot);
  t.method("Restart", &DamageIndicator::Restart);
  t.method("StartTimer", &DamageIndicator::StartTimer);
}

}  // namespace ql
