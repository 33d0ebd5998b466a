#pragma once
// A camera on an object: perspective projection looking along the object's forward (+z), and the
// conversions between world points, the viewport (0..1 across the screen, z = depth in front) and
// rays. The renderer draws from the main camera (the enabled one tagged "MainCamera", else the
// first enabled camera).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width / height; the renderer sets it from the window
  int depth = 0;                // higher draws later

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // x and y from 0 to 1 across the screen (origin bottom left), z the distance in front.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenCenterRay() const { return ViewportPointToRay({0.5f, 0.5f, 0.0f}); }

  // The camera the game looks through, or nullptr.
  static Camera* main(const Engine& engine);
};

}  // namespace ql
