#pragma once
// The currency bar: coins, gold, energy and two item counts as text. It never caches a value.
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ql {

class MyCoinUI : public Component {
 public:
  Ref<Text> coins;
  Ref<Text> Gold;
  Ref<Text> Energy;
  Ref<Text> grenades;  // shows "wAmmo12"
  Ref<Text> medikits;  // shows "wAmmo13"

  void Start() override;
  void Update() override;
  void refresh();

 private:
  Routine refreshLoop();
};

}  // namespace ql
