#include "game/menus/LevelSlection.h"

#include <string>

#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ql {

namespace {
void showChild(GameObject& button, const char* name, bool on) {
  for (Transform* c : button.transform().children())
    if (c->gameObject().name == name) c->gameObject().setActive(on);
}
}  // namespace

void LevelSlection::Start() {
  // "OpenLevels" is read afresh for every button: it is the highest open level, so 30 (after the
  // last level) opens every button and the list's end stops the loop.
  for (size_t i = 0; i < Levels.size() && static_cast<long long>(i) <= prefs().getInt(keys::OpenLevels);
       ++i) {
    GameObject* level = Levels[i].get();
    if (!level) continue;
    if (auto* button = level->getComponent<Button>()) button->interactable = true;
  }
  // The cards show what the buttons allow: a lock over the closed levels, and a mark on the level
  // Play would start.
  const long long open = prefs().getInt(keys::OpenLevels);
  const long long current = prefs().getInt(keys::CurrentLevel);
  for (size_t i = 0; i < Levels.size(); ++i) {
    GameObject* level = Levels[i].get();
    if (!level) continue;
    showChild(*level, "Lock", static_cast<long long>(i) > open);
    showChild(*level, "Current", static_cast<long long>(i) == current);
    // A keyboard or a controller starts on the current level.
    if (auto* button = level->getComponent<Button>())
      button->defaultFocus = static_cast<long long>(i) == current && button->interactable;
  }
}

void LevelSlection::SelectLevel_fn(int i) {
  prefs().setInt(keys::CurrentLevel, i);
  const long long shown = static_cast<long long>(prefs().getInt(keys::CurrentLevel)) + 1;
  logLine("CurrentLevel:   " + std::to_string(shown));
  const std::string_view scene = levelSceneName(prefs().getInt(keys::CurrentLevel));
  if (!scene.empty()) engine().loadScene(scene);
}

QL_REFLECT(LevelSlection) {
  t.field("Levels", &LevelSlection::Levels);
  t.method("SelectLevel_fn", &LevelSlection::SelectLevel_fn);
}

}  // namespace ql
