#pragma once
// The director of the "Industrial Map" scene: the shared level director on the table's "Industrial" entry.
#include "game/level/LevelDirector.h"

namespace ql {

class IndustorySceneManager : public LevelDirector {
 public:
  IndustorySceneManager() : LevelDirector("Industrial") {}
  static Ref<IndustorySceneManager> instance;
  void Awake() override;
};

}  // namespace ql
