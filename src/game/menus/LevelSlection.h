#pragma once
// The level selection: one button per level, the open ones pressable; a press stores the chosen
// level and loads the map it is played on. Each button may carry a "Lock" child, shown while its
// level is closed, and a "Current" child, shown on the level Play would start.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class LevelSlection : public Component {
 public:
  std::vector<Ref<GameObject>> Levels;  // entry i: the button of level i (0-based)

  void Start() override;
  void SelectLevel_fn(int i);
};

}  // namespace ql
