#include "game/level/LevelShortcuts.h"

#include "game/level/GamePlayUIManager.h"
#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"

namespace ql {

void LevelShortcuts::Update() {
  // A paused or finished level takes no shortcut: its panels own the input then.
  if (time().timeScale == 0.0f) return;
  if (!InputFrame::of(engine()).touch().down(InputButton::HealthKit)) return;
  if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Healthkit_fn();
}

QL_REFLECT(LevelShortcuts) {}

}  // namespace ql
