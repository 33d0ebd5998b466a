#pragma once
// The director of the "City Night" scene: the shared level director on the table's "NightCity" entry.
#include "game/level/LevelDirector.h"

namespace ql {

class CityNightSceneManager : public LevelDirector {
 public:
  CityNightSceneManager() : LevelDirector("NightCity") {}
  static Ref<CityNightSceneManager> instance;
  void Awake() override;
};

}  // namespace ql
