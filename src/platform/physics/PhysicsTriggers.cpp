// PhysicsWorld's trigger overlaps: which kinematic bodies touch which triggers after a step,
// turned into enter, stay and exit events.
#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/physics/PhysicsWorldImpl.h"

namespace ql {

namespace {

bool overlapLess(const TriggerOverlap& a, const TriggerOverlap& b) {
  auto key = [](const TriggerOverlap& o) {
    return std::make_tuple(o.trigger.index, o.trigger.generation, o.other.index, o.other.generation);
  };
  return key(a) < key(b);
}

}  // namespace

void PhysicsWorld::Impl::collectOverlaps() {
  overlapsScratch.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const PhysicsBody* a = bodyOf(m->getBody0());
    const PhysicsBody* b = bodyOf(m->getBody1());
    if (!a || !b) continue;
    uint32_t slotA = uint32_t(m->getBody0()->getUserIndex());
    uint32_t slotB = uint32_t(m->getBody1()->getUserIndex());
    if (b->kind == BodyKind::Trigger && a->kind != BodyKind::Trigger) {
      std::swap(a, b);
      std::swap(slotA, slotB);
    }
    if (a->kind != BodyKind::Trigger || b->kind != BodyKind::Kinematic) continue;
    if (!a->enabled || !b->enabled || a->ignores(slotB)) continue;
    bool touching = false;
    for (int c = 0; c < m->getNumContacts() && !touching; ++c)
      touching = m->getContactPoint(c).getDistance() <= 0;
    if (touching) overlapsScratch.push_back({a->handle(slotA), b->handle(slotB), a->user, b->user});
  }
  std::sort(overlapsScratch.begin(), overlapsScratch.end(), overlapLess);
  overlapsScratch.erase(std::unique(overlapsScratch.begin(), overlapsScratch.end(),
                                    [](const TriggerOverlap& x, const TriggerOverlap& y) {
                                      return x.trigger == y.trigger && x.other == y.other;
                                    }),
                        overlapsScratch.end());

  // Merge the sorted old and new sets: only in new is an enter, in both a stay, only in old
  // an exit. The result is in body order whatever order Bullet keeps its manifolds in.
  events.clear();
  size_t i = 0, j = 0;
  auto emit = [&](TriggerPhase phase, const TriggerOverlap& o) {
    events.push_back({phase, o.trigger, o.other, o.triggerUser, o.otherUser});
  };
  while (i < overlaps.size() || j < overlapsScratch.size()) {
    if (j == overlapsScratch.size() ||
        (i < overlaps.size() && overlapLess(overlaps[i], overlapsScratch[j]))) {
      emit(TriggerPhase::Exit, overlaps[i++]);
    } else if (i == overlaps.size() || overlapLess(overlapsScratch[j], overlaps[i])) {
      emit(TriggerPhase::Enter, overlapsScratch[j++]);
    } else {
      emit(TriggerPhase::Stay, overlapsScratch[j]);
      ++i;
      ++j;
    }
  }
  std::swap(overlaps, overlapsScratch);
  stats.triggerOverlaps = int(overlaps.size());
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }

}  // namespace ql
