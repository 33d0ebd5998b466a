#include "game/level/DISystem.h"

#include <algorithm>

#include "game/ai/AttackWarning.h"
#include "game/level/DamageIndicator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {
// The subscribers of the class-wide callbacks. Weak, so a system whose scene is gone drops out.
std::vector<Ref<DISystem>>& subscribers() {
  static std::vector<Ref<DISystem>> list;
  return list;
}

// A copy, cleared of the systems that are gone, so a callback may subscribe or leave safely.
std::vector<Ref<DISystem>> liveSubscribers() {
  auto& list = subscribers();
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<DISystem>& s) { return !s; }), list.end());
  return list;
}

// A zombie's attack raises the indicators of every enabled system.
[[maybe_unused]] const bool kWarningInstalled = (AttackWarning::installed = &DISystem::CreateIndicator, true);
}  // namespace

void DISystem::OnEnable() {
  auto& list = subscribers();
  if (std::find(list.begin(), list.end(), Ref<DISystem>(this)) == list.end()) list.emplace_back(this);
}

void DISystem::OnDisable() {
  auto& list = subscribers();
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const Ref<DISystem>& s) { return !s || s == this; }),
      list.end());
}

void DISystem::CreateIndicator(GameObject& attacker) {
  for (const Ref<DISystem>& s : liveSubscribers())
    if (DISystem* d = s.get()) d->Create(attacker);
}

bool DISystem::CheckIfObjectInSight(const GameObject& t, bool* answered) {
  bool result = false, any = false;
  // Like a multicast callback, the last subscriber's answer stands.
  for (const Ref<DISystem>& s : liveSubscribers())
    if (const DISystem* d = s.get()) {
      result = d->Insight(t);
      any = true;
    }
  if (answered) *answered = any;
  return result;
}

void DISystem::Create(GameObject& target) {
  for (Entry& e : Indicators)
    if (e.attacker == &target) {
      if (DamageIndicator* live = e.indicator.get()) {
        live->timer = DamageIndicator::maxTimer;
        live->StartTimer();
        return;
      }
      // The indicator went some other way: drop the stale entry and raise a fresh one.
      unregister(e.serial);
      break;
    }
  const DamageIndicator* prefab = indicatorPrefab.get();
  if (!prefab) return;
  GameObject* copy = engine().instantiate(prefab->gameObject(), holder.get());
  DamageIndicator* indicator = copy ? copy->getComponent<DamageIndicator>() : nullptr;
  if (!indicator) return;
  const uint64_t serial = nextSerial_++;
  Indicators.push_back(Entry{Ref<GameObject>(&target), Ref<DamageIndicator>(indicator), serial});
  Ref<DISystem> self(this);
  // The level's HUD is a template that cannot name the map's player: it finds the player itself.
  if (!player) player = Ref<GameObject>(engine().findWithTag("Player"));
  indicator->Register(&target, player.get(), [self, serial] {
    if (DISystem* s = self.get()) s->unregister(serial);
  });
}

void DISystem::unregister(uint64_t serial) {
  Indicators.erase(std::remove_if(Indicators.begin(), Indicators.end(),
                                  [serial](const Entry& e) { return e.serial == serial; }),
                   Indicators.end());
}

bool DISystem::Insight(const GameObject& t) const {
  const Camera* cam = camera.get();
  if (!cam) cam = Camera::main(engine());
  if (!cam) return false;
  const Vec3 v = cam->WorldToViewportPoint(t.transform().position());
  // Strictly inside: a point on the screen's edge is not in sight.
  return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

QL_REFLECT(DISystem) {
  t.field("indicatorPrefab", &DISystem::indicatorPrefab);
  t.field("holder", &DISystem::holder);
  t.field("camera", &DISystem::camera);
  t.field("player", &DISystem::player);
}

}  // namespace ql
