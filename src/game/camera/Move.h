#pragma once
// Slides this object along a fixed direction by a fixed step every frame.
#include "platform/core/Component.h"

namespace ql {

class Move : public Component {
 public:
  Vec3 motion{0, 0, 1};  // direction and size; the object moves 0.02 of it per frame

  void Update() override;
};

}  // namespace ql
