#pragma once
// The HUD's live numbers: the player's hit points (text and bar), the weapon in hand's magazine
// and reserve (with its shadow), and kills against the level's target.
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql {

class HudReadout : public Component {
 public:
  Ref<Text> hitPoints;
  Ref<Image> hitPointsBar;  // its fillAmount follows hit points over the maximum
  Ref<Text> ammo;
  Ref<Text> ammoShadow;
  Ref<Text> kills;

  void LateUpdate() override;
};

}  // namespace ql
