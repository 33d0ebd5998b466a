#pragma once
// Floating origin: once the player is farther than `recenterDistance` from the origin the whole
// scene is shifted back around it, and the shift is stamped so the camera can snap instead of
// gliding across it. Our maps are small, so the default distance is never reached.
#include "platform/core/Component.h"

namespace ql {

class WorldOrigin : public Component {
 public:
  float recenterDistance = 5000.0f;  // m
  float worldRecenterTime = -16;

  void Update() override;
};

}  // namespace ql
