#include "platform/core/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Mat4 Camera::viewMatrix() const {
  // Our objects look along +z; the projection looks down -z, so turn the view half a turn.
  const Transform& t = transform();
  Vec3 eye = t.position();
  return Mat4::lookAt(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
  return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (world - t.position());  // +z in front
  float z = local.z;
  if (std::fabs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;
  float th = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float x = local.x / (z * th * aspect);
  float y = local.y / (z * th);
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Ray Camera::ViewportPointToRay(Vec3 vp) const {
  const Transform& t = transform();
  float th = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  Vec3 dirLocal{(vp.x * 2 - 1) * th * aspect, (vp.y * 2 - 1) * th, 1.0f};
  Vec3 dir = (t.rotation() * dirLocal).normalized();
  return {t.position() + dir * nearClipPlane, dir};
}

namespace {
Camera* searchMain(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : engine.findObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}
}  // namespace

// Asked many times a frame (aiming, the bot, sounds, the renderer) and the answer only changes
// when objects or components come, go or are switched on or off.
Camera* Camera::main(const Engine& engine) {
  Engine::MainCameraSearch& kept = engine.mainCameraSearch();
  if (kept.version == engine.sceneVersion() && (kept.camera || !kept.camera.wasSet()))
    return static_cast<Camera*>(kept.camera.get());
  Camera* found = searchMain(engine);
  kept.version = engine.sceneVersion();
  kept.camera = Ref<Component>(found);
  return found;
}

QL_REFLECT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("depth", &Camera::depth);
}

}  // namespace ql
