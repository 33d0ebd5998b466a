/*
 * Publishes the first instance to wake, then hands set-up and reflection to the shared director.
 */
#include "game/level/HospitalSceneManager.h"

namespace ql {

Ref<HospitalSceneManager> HospitalSceneManager::instance;

void HospitalSceneManager::Awake() {
  if (!instance) instance = Ref<HospitalSceneManager>(this);
  LevelDirector::Awake();
}

QL_REFLECT(HospitalSceneManager) { reflectLevelDirector(t); }

}  // namespace ql
