/*
 * Runs a one-time escort order as a small state machine. The trigger callbacks only keep
 * playerInside up to date; Update gives the order, then waits on later frames for the agent to
 * come near the goal. The agent's `followed` flag is shared between zones, so one zone holds back
 * while another's order is under way.
 */
#include "platform/kit/MoveZone.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/physics/Collider.h"

namespace ql {

void MoveZone::Start() {
  if (NpcAgent* a = npcToMove.get()) {
    a->leadPlayer = true;
    a->followOnUse = false;
  }
}

bool MoveZone::isPlayer(Collider& c) const {
  PlayerVitals* v = PlayerVitals::instance.get();
  return v && c.transform().isChildOf(v->transform());
}

void MoveZone::OnTriggerEnter(Collider& other) {
  if (isPlayer(other)) playerInside = true;
}
// Also set while staying, so the flag does not depend on the enter event alone.
void MoveZone::OnTriggerStay(Collider& other) {
  if (isPlayer(other)) playerInside = true;
}
void MoveZone::OnTriggerExit(Collider& other) {
  if (isPlayer(other)) playerInside = false;
}

Vec3 MoveZone::goal() const {
  if (GameObject* g = movePosition.get()) return g->transform().position();
  return transform().position();
}

void MoveZone::Update() {
  NpcAgent* a = npcToMove.get();
  if (!a) return;
  if (!ordered_ && playerInside && !a->followed) {
    a->GoToPosition(goal(), runToGoal);
    if (!moveSounds.empty())
      if (AudioSource* v = a->vocalFx.get()) {
        const auto i = static_cast<size_t>(random().range(0, static_cast<int>(moveSounds.size())));
        // The bounds check guards the list's end; an empty entry means silence.
        if (i < moveSounds.size() && !moveSounds[i].empty()) v->PlayOneShot(moveSounds[i], 1.0f);
      }
    a->followed = true;
    ordered_ = true;
    if (GameObject* n = nextZone.get()) n->setActive(true);
    return;
  }
  if (!ordered_) return;
  // With a pickNextDestDist of 2.5, the agent is still under way at 2.6 and has arrived at 2.5.
  if (distance(a->transform().position(), goal()) > a->pickNextDestDist) return;
  a->cancelRotate = false;
  if (PlayerVitals* v = PlayerVitals::instance.get())
    a->StartCoroutine(a->RotateTowards(v->transform().position(), 10, 2, false), "RotateTowards");
  // Frees the agent for the next zone. `ordered_` stays true, so switching this zone on again does
  // not repeat the order.
  a->followed = false;
  gameObject().setActive(false);
}

QL_REFLECT(MoveZone) {
  t.field("npcToMove", &MoveZone::npcToMove);
  t.field("movePosition", &MoveZone::movePosition);
  t.field("runToGoal", &MoveZone::runToGoal);
  t.field("moveSounds", &MoveZone::moveSounds);
  t.field("nextZone", &MoveZone::nextZone);
}

}  // namespace ql
