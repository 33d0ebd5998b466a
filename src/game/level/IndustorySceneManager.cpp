/*
 * Publishes the first director to wake as the shared instance, then lets LevelDirector load the
 * schedule.
 */
#include "game/level/IndustorySceneManager.h"

namespace ql {

Ref<IndustorySceneManager> IndustorySceneManager::instance;

void IndustorySceneManager::Awake() {
  if (!instance) instance = Ref<IndustorySceneManager>(this);
  LevelDirector::Awake();
}

QL_REFLECT(IndustorySceneManager) { reflectLevelDirector(t); }

}  // namespace ql
