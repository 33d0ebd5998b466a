/*
 * Ties each collider component to one physics body: the first enable creates it, disabling only
 * switches it off, and destroying or rebuilding releases it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace ql {

void Collider::OnEnable() {
  // A null body was never built, was released or was refused, so enabling tries again.
  if (body_.isNull())
    createBody();
  else if (scene_)
    scene_->world().setEnabled(body_, true);
}

void Collider::OnDisable() {
  if (scene_ && !body_.isNull()) scene_->world().setEnabled(body_, false);
}

void Collider::OnDestroy() { releaseBody(); }

bool Collider::movesWithObject() const { return kinematic || isTrigger || attachedRigidbody() != nullptr; }

Rigidbody* Collider::attachedRigidbody() const { return getComponent<Rigidbody>(); }

Vec3 Collider::objectScale() const { return transform().lossyScale(); }

void Collider::rebuild() {
  releaseBody();
  // A disabled collider stays without a body until OnEnable() builds one.
  if (isActiveAndEnabled()) createBody();
}

void Collider::createBody() {
  scene_ = &PhysicsScene::of(engine());
  BodyDesc d;
  // The trigger flag wins over kinematic.
  d.kind = isTrigger ? BodyKind::Trigger : (movesWithObject() ? BodyKind::Kinematic : BodyKind::Static);
  d.shape = worldShape();
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.layer = std::clamp(gameObject().layer, 0, 31);
  // The id comes before the body because the descriptor carries it, and queries use it to find
  // this collider; a refusal must hand it back.
  id_ = scene_->add(*this);
  d.userValue = id_;
  body_ = scene_->world().createBody(d);
  if (body_.isNull()) {
    logLine("Collider on " + gameObject().path() + " has a shape the physics world refused");
    scene_->remove(id_);
    id_ = 0;
    return;
  }
  lastPos_ = d.position;
  lastRot_ = d.rotation;
  lastStamp_ = 0;
  lastLayer_ = d.layer;
  lastTrigger_ = isTrigger;
  moving_ = d.kind != BodyKind::Static;
}

void Collider::releaseBody() {
  if (!scene_) return;
  if (!body_.isNull()) scene_->world().destroyBody(body_);
  if (id_) scene_->remove(id_);
  body_ = {};
  id_ = 0;
}

}  // namespace ql
