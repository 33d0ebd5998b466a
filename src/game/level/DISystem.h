#pragma once
// The HUD side of the damage-direction indicators: one indicator per attacker, raised or
// refreshed through the class-wide CreateIndicator, so an attacker needs no reference to the HUD.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class Camera;
class DamageIndicator;

class DISystem : public Component {
 public:
  Ref<DamageIndicator> indicatorPrefab;
  Ref<GameObject> holder;  // the HUD rectangle the indicators are created under
  Ref<Camera> camera;      // for the in-sight test; the main camera when empty
  Ref<GameObject> player;

  struct Entry {
    Ref<GameObject> attacker;
    Ref<DamageIndicator> indicator;
    uint64_t serial = 0;  // names the entry after its attacker is gone
  };
  std::vector<Entry> Indicators;  // at most one per attacker

  void OnEnable() override;
  void OnDisable() override;

  void Create(GameObject& target);
  bool Insight(const GameObject& t) const;

  // Class-wide callbacks, answered by every enabled DISystem. With none enabled, raising does
  // nothing and the in-sight test answers false with `answered` set to false.
  static void CreateIndicator(GameObject& attacker);
  static bool CheckIfObjectInSight(const GameObject& t, bool* answered = nullptr);

 private:
  void unregister(uint64_t serial);
  uint64_t nextSerial_ = 1;
};

}  // namespace ql
