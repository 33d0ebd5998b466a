/*
 * Start looks up the pitch pivot and the animator, and Update then reads the touch axes once and
 * spends them on animation, walking, turning and pitch in that order. Yaw turns this object while
 * pitch turns only the pivot, so looking up or down never tilts the walk.
 */
#include "game/camera/Movement.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"

namespace ql {

void Movement::Start() {
  if (Transform* c = transform().child(1)) cameraRot = &c->gameObject();
  if (GameObject* g = getAnim.get()) anim = g->getComponent<Animator>();
}

void Movement::Update() {
  const TouchInput& in = InputFrame::of(engine()).touch();
  const float h = in.axis(InputAxis::Horizontal);
  const float v = in.axis(InputAxis::Vertical);
  if (Animator* a = anim.get()) {
    a->SetFloat("VelocityX", h);
    a->SetFloat("VelocityY", v);
  }
  Transform& me = transform();
  // Rotating the step by the current facing makes the stick relative to the view; this frame's
  // turn comes afterwards and affects the next step.
  me.translate(me.rotation() * Vec3{h * speed, 0, v * speed});
  me.rotate({0, in.axis(InputAxis::MouseX) * cameraRotSpeed, 0});
  // The pitch clamps but the input behind it does not, so pushing past a limit has to be undone
  // before the view moves back.
  angle -= in.axis(InputAxis::MouseY) * cameraRotSpeed;
  // With limits of -60 and 60, an angle of 75 shows as 60.
  if (GameObject* pivot = cameraRot.get())
    pivot->transform().localRotation =
        Quat::angleAxis(clampf(angle, rotClampMin, rotClampMax), Vec3::right());
}

QL_REFLECT(Movement) {
  t.field("speed", &Movement::speed);
  t.field("cameraRotSpeed", &Movement::cameraRotSpeed);
  t.field("rotClampMin", &Movement::rotClampMin);
  t.field("rotClampMax", &Movement::rotClampMax);
  t.field("getAnim", &Movement::getAnim);
}

}  // namespace ql
