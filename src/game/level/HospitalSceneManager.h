#pragma once
// The director of the "Hospital Map" scene: the shared level director on the table's "Hospital" entry.
#include "game/level/LevelDirector.h"

namespace ql {

class HospitalSceneManager : public LevelDirector {
 public:
  HospitalSceneManager() : LevelDirector("Hospital") {}
  static Ref<HospitalSceneManager> instance;
  void Awake() override;
};

}  // namespace ql
