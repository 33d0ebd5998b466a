/*
 * Steps the briefing through its three texts and hands over to the level. On the briefing level
 * the first enable calls CutScene(), which hides the HUD; each later CutScene_end() moves one step
 * on, with counter as the only record of progress. The last step restores what CutScene() hid and
 * raises levelstart, which LevelDirector::Update() polls and clears once it has started the level.
 */
#include "game/level/LevelHandler.h"

#include "game/level/GamePlayUIManager.h"
#include "game/level/TaskManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Ref<LevelHandler> LevelHandler::instance;

namespace {
// An object left unset in the scene is skipped, so the other steps still run.
void show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void LevelHandler::Awake() {
  if (!instance) instance = Ref<LevelHandler>(this);
}

void LevelHandler::OnEnable() {
  // Enabling the component again must not reopen the briefing.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (prefs().getInt(keys::CurrentLevel) == kBriefingLevel) CutScene();
}

void LevelHandler::CutScene() {
  show(objectivepanel, true);
  show(controlls, false);
  show(GameSounds, false);
  show(Ammo_text, false);
  show(ShadoAmmo_text, false);
}

void LevelHandler::CutScene_end() {
  // The step is chosen by the count before this press, so the first press runs case 0. The
  // saturating add keeps the counter from wrapping round to an earlier step.
  const int press = counter;
  counter = saturatingAdd(counter, 1);
  TaskManager* typing = TaskManager::instance.get();
  switch (press) {
    case 0:
      show(task1, false);
      // The button object belongs to TaskManager and is hidden at each change of text.
      if (typing) show(typing->next, false);
      show(task2, true);
      break;
    case 1:
      show(task2, false);
      if (typing) show(typing->next, false);
      show(task3, true);
      break;
    case 2:
      show(objectivepanel, false);
      show(controlls, true);
      // Has to come before startMusic() below, since the music sits on these objects.
      show(GameSounds, true);
      show(Ammo_text, true);
      show(ShadoAmmo_text, true);
      // Hiding the sound objects stopped the music they hold; the level should not play silent.
      if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->startMusic();
      levelstart = true;
      break;
    default:
      break;  // the briefing is over; further presses do nothing
  }
}

QL_REFLECT(LevelHandler) {
  t.field("objectivepanel", &LevelHandler::objectivepanel);
  t.field("task1", &LevelHandler::task1);
  t.field("task2", &LevelHandler::task2);
  t.field("task3", &LevelHandler::task3);
  t.field("controlls", &LevelHandler::controlls);
  t.field("Ammo_text", &LevelHandler::Ammo_text);
  t.field("ShadoAmmo_text", &LevelHandler::ShadoAmmo_text);
  t.field("GameSounds", &LevelHandler::GameSounds);
  t.field("levelstart", &LevelHandler::levelstart);
  t.field("counter", &LevelHandler::counter);
  t.method("CutScene", &LevelHandler::CutScene);
  t.method("CutScene_end", &LevelHandler::CutScene_end);
}

}  // namespace ql
