/*
 * Start caches the camera, and Update turns the change in distance between two touches into a
 * change in field of view. No gap is stored between frames, so a pinch needs no begin or end
 * handling.
 */
#include "game/camera/PinchZoom.h"

#include "platform/core/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"

namespace ql {

void PinchZoom::Start() { camera = getComponent<Camera>(); }

void PinchZoom::Update() {
  const TouchInput& in = InputFrame::of(engine()).touch();
  if (in.touchCount() != 2) return;
  const Touch* t0 = in.touch(0);
  const Touch* t1 = in.touch(1);
  Camera* cam = camera.get();
  if (!t0 || !t1 || !cam) return;
  // Subtracting each finger's delta gives its previous position. A gap going from 200 to 180 makes
  // d 20, which at the default speed widens the view by 10 degrees.
  const Vec2 prev0 = t0->position - t0->deltaPosition;
  const Vec2 prev1 = t1->position - t1->deltaPosition;
  const float prevGap = (prev0 - prev1).length();
  const float gap = (t0->position - t1->position).length();
  const float d = prevGap - gap;  // positive while the fingers close
  // Our cameras are all perspective; orthoZoomSpeed stays for scenes that set it.
  cam->fieldOfView = clampf(cam->fieldOfView + d * perspectiveZoomSpeed, 0.1f, 179.9f);
}

QL_REFLECT(PinchZoom) {
  t.field("perspectiveZoomSpeed", &PinchZoom::perspectiveZoomSpeed);
  t.field("orthoZoomSpeed", &PinchZoom::orthoZoomSpeed);
}

}  // namespace ql
