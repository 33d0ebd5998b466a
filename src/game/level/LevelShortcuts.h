#pragma once
// Keyboard and controller shortcuts for the HUD's own buttons: the health-kit key (H, or the
// controller's D-pad up) uses a kit exactly as the health-kit button does, and Enter, Space or the
// controller's A presses the main button of the panel that is up (briefing, pause, outcome,
// rate-us), so a level can be left and resumed without a pointer.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class Button;

class LevelShortcuts : public Component {
 public:
  // The main button of each panel, topmost panel first: the first one that can be pressed is.
  std::vector<Ref<Button>> panelButtons;

  void Update() override;

  // A panel with buttons is up (the briefing, pause, complete, fail or rate-us): the pointer is
  // the player's for pressing them, not the gun's.
  static bool panelUp();

 private:
  bool pressPanelButton();
};

}  // namespace ql
