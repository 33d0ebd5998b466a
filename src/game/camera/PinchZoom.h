#pragma once
// Zooms the camera on this object with a two-finger pinch: closing the fingers widens the view.
// Advances by the pinch distance each frame, not by frame time.
#include "platform/core/Component.h"

namespace ql {

class Camera;

class PinchZoom : public Component {
 public:
  float perspectiveZoomSpeed = 0.5f;  // degrees of field of view per pixel of pinch
  float orthoZoomSpeed = 0.5f;        // orthographic size per pixel of pinch
  Ref<Camera> camera;

  void Start() override;
  void Update() override;
};

}  // namespace ql
