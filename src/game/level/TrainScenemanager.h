#pragma once
// The director of the "Train Map" scene: the shared level director on the table's "Train" entry.
#include "game/level/LevelDirector.h"

namespace ql {

class TrainScenemanager : public LevelDirector {
 public:
  TrainScenemanager() : LevelDirector("Train") {}
  static Ref<TrainScenemanager> instance;
  void Awake() override;
};

}  // namespace ql
