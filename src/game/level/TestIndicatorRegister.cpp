/*
 * Turns its object toward the player each frame, casts a ray forward and raises a damage indicator
 * when that ray strikes the player nearby.
 */
#include "game/level/TestIndicatorRegister.h"

#include "game/level/DISystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace ql {

void TestIndicatorRegister::OnEnable() {
  // Later enables keep the result of the first lookup, even if it found nothing.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  player = Ref<GameObject>(engine().findWithTag("Player"));
}

void TestIndicatorRegister::Update() {
  GameObject* p = player.get();
  if (!p) return;
  const Vec3 target = p->transform().position();
  // Turning needs a direction, so it is skipped when both positions practically coincide.
  if ((target - transform().position()).sqrLength() > 1e-12f) transform().lookAt(target);
  auto hit = Physics::Raycast(engine(), transform().position(), transform().forward(), kRayLength);
  if (!hit) return;
  // Recorded for whatever the ray strikes. With the default range of 10, a player hit at 40 is
  // stored here but raises no indicator.
  targetDistance = hit->distance;
  GameObject* struck = hit->gameObject();
  if (struck && struck->compareTag("Player") && hit->distance < alowedRange) {
    DISystem::CreateIndicator(gameObject());
    logLine("Hitting to player");
  }
}

void TestIndicatorRegister::Register() {
  if (!DISystem::CheckIfObjectInSight(gameObject())) DISystem::CreateIndicator(gameObject());
}

QL_REFLECT(TestIndicatorRegister) {
  t.field("player", &TestIndicatorRegister::player);
  t.field("alowedRange", &TestIndicatorRegister::alowedRange);
  t.field("targetDistance", &TestIndicatorRegister::targetDistance);
  t.field("speed", &TestIndicatorRegister::speed);
  t.field("destroyTimer", &TestIndicatorRegister::destroyTimer);
  t.method("Register", &TestIndicatorRegister::Register);
}

}  // namespace ql
