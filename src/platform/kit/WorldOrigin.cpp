/*
 * Moves the whole scene back once this object is too far out on the ground plane; height is
 * ignored and kept.
 */
#include "platform/kit/WorldOrigin.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

void WorldOrigin::Update() {
  Vec3 p = transform().position();
  p.y = 0;
  if (p.length() <= recenterDistance) return;
  std::vector<GameObject*> roots;
  for (auto& o : engine().objects())
    if (o->live() && !o->destroyPending() && !o->parent()) roots.push_back(o.get());
  // Children follow their parents, so moving them as well would shift them twice.
  for (GameObject* r : roots) r->transform().translate(-p);
  worldRecenterTime = static_cast<float>(time().time);
}

QL_REFLECT(WorldOrigin) { t.field("recenterDistance", &WorldOrigin::recenterDistance); }

}  // namespace ql
