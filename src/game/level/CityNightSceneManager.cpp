/*
 * Claims the static instance only while it is empty, then runs the shared director's Awake.
 */
#include "game/level/CityNightSceneManager.h"

namespace ql {

Ref<CityNightSceneManager> CityNightSceneManager::instance;

void CityNightSceneManager::Awake() {
  if (!instance) instance = Ref<CityNightSceneManager>(this);
  LevelDirector::Awake();
}

QL_REFLECT(CityNightSceneManager) { reflectLevelDirector(t); }

}  // namespace ql
