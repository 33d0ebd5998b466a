#pragma once
// A scripted trigger volume with one designated agent: while the player stands inside, the agent
// is sent to the zone's target (once), says a line, and on arrival turns to face the player; the
// zone then switches itself off and may switch on the next zone of a chain.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/TriggerListener.h"

namespace ql {

class NpcAgent;

class MoveZone : public Component, public TriggerListener {
 public:
  Ref<NpcAgent> npcToMove;
  Ref<GameObject> movePosition;  // the target; the zone's own position when unset
  bool runToGoal = true;
  std::vector<std::string> moveSounds;  // voice lines, one picked at random
  Ref<GameObject> nextZone;             // switched on once the order is given
  bool playerInside = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool isPlayer(Collider& c) const;
  Vec3 goal() const;
  bool ordered_ = false;
};

}  // namespace ql
