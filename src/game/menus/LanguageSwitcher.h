#pragma once
// The one-time language panel: shown until the player has closed it once, then never again.
#include "platform/core/Component.h"

namespace ql {

class LanguageSwitcher : public Component {
 public:
  void Start() override;
  void Update() override;
  void touch_cancel_fn();  // the panel's close control; the panel goes in the next frame
};

}  // namespace ql
