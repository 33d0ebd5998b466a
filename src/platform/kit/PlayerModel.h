#pragma once
// The player's visible body, shown in third person only.
#include "platform/core/Component.h"

namespace ql {

class PlayerModel : public Component {
 public:
  Ref<GameObject> model;
  float tpswitchTime = -16;  // when the camera last glided back into first person
  bool visible = false;

  void Show(bool on);
};

}  // namespace ql
