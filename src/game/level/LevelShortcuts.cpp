/*
 * Routes key and controller presses to the HUD's own actions once a frame. Submit goes to the
 * first panel button that accepts a click; the health-kit key goes to GamePlayUIManager while game
 * time runs. panelUp() is a separate static query over the same managers' panels.
 */
#include "game/level/LevelShortcuts.h"

#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelHandler.h"
#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/ui/Button.h"

namespace ql {

namespace {
bool up(const Ref<GameObject>& panel) {
  const GameObject* p = panel.get();
  // A panel under an inactive parent counts as down, even if it is itself switched on.
  return p && p->activeInHierarchy();
}
}  // namespace

bool LevelShortcuts::panelUp() {
  if (const GamePlayUIManager* ui = GamePlayUIManager::instance.get())
    if (up(ui->pause_pnl) || up(ui->levelcmplt_pnl) || up(ui->levelfail_pnl) || up(ui->RateUs_pnl))
      return true;
  const LevelHandler* briefing = LevelHandler::instance.get();
  return briefing && up(briefing->objectivepanel);
}

bool LevelShortcuts::pressPanelButton() {
  for (const Ref<Button>& ref : panelButtons)
    if (Button* b = ref.get(); b && b->click()) return true;
  return false;
}

void LevelShortcuts::Update() {
  const TouchInput& in = InputFrame::of(engine()).touch();
  // Handled before the time-scale test, because a panel over a stopped game must still take
  // Submit. If no button accepts, the press does not end the update.
  if (in.down(InputButton::Submit) && pressPanelButton()) return;
  // A paused or finished level takes no shortcut: its panels own the input then.
  if (time().timeScale == 0.0f) return;
  if (!in.down(InputButton::HealthKit)) return;
  if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->Healthkit_fn();
}

QL_REFLECT(LevelShortcuts) { t.field("panelButtons", &LevelShortcuts::panelButtons); }

}  // namespace ql
