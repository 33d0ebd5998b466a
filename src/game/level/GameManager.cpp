#include "game/level/GameManager.h"

#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelDamageHooks.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Ref<GameManager> GameManager::instance;

void GameManager::Awake() {
  if (!instance) instance = Ref<GameManager>(this);
  // Zombie deaths, head shots and the player's death reach the tally through the kit's hooks.
  LevelDamageHooks::install(engine());
}

bool GameManager::targetFor(int level, int& target) const {
  if (level < 0 || static_cast<size_t>(level) >= Killcounter.size()) return false;
  target = Killcounter[static_cast<size_t>(level)];
  return true;
}

void GameManager::zombiekill() {
  killcount = saturatingAdd(killcount, 1);
  // A level without a target entry keeps counting and never completes.
  int target = 0;
  if (!targetFor(prefs().getInt(keys::CurrentLevel), target) || killcount != target) return;
  if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->levelcompletdelay_fn();
}

QL_REFLECT(GameManager) {
  t.field("killcount", &GameManager::killcount);
  t.field("headshot", &GameManager::headshot);
  t.field("Killcounter", &GameManager::Killcounter);
  t.method("zombiekill", &GameManager::zombiekill);
}

}  // namespace ql
