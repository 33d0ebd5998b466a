/*
 * Keeps the first director to awake reachable through instance, then runs the shared LevelDirector
 * start-up.
 */
#include "game/level/TrainScenemanager.h"

namespace ql {

Ref<TrainScenemanager> TrainScenemanager::instance;

void TrainScenemanager::Awake() {
  if (!instance) instance = Ref<TrainScenemanager>(this);
  LevelDirector::Awake();
}

QL_REFLECT(TrainScenemanager) { reflectLevelDirector(t); }

}  // namespace ql
