#pragma once
// The parts of one base gun's model in a level whose renderers take the equipped entry's material;
// the level loadout keeps one per base gun, in base-gun order 0 to 13. The part names of the
// model boxes in the gun table (GunBox::part) name these objects.
#include <vector>

#include "platform/core/Ref.h"

namespace ql {

class GameObject;

struct GunSpecsGuns {
  std::vector<Ref<GameObject>> Bodyparts;
};

}  // namespace ql
