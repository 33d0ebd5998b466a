#pragma once
// Keyboard and controller shortcuts for the HUD's own buttons: the health-kit key (H, or the
// controller's D-pad up) uses a kit exactly as the health-kit button does.
#include "platform/core/Component.h"

namespace ql {

class LevelShortcuts : public Component {
 public:
  void Update() override;
};

}  // namespace ql
