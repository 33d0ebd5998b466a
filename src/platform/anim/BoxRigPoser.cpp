/*
 * Turns the animator's current state into local transforms on a character's parts. The rest
 * transforms are recorded once, in Start or in the first LateUpdate if that comes sooner. Each
 * LateUpdate then evaluates the state's pose, blends it with the previous state's while that one
 * has a name, and writes rest plus pose to the parts, so nothing builds up from frame to frame.
 */
#include "platform/anim/BoxRigPoser.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

void BoxRigPoser::capture() {
  captured_ = true;
  if (!animator) animator = getComponent<Animator>();
  auto rest = [](Ref<GameObject> g) {
    Rest r;
    r.part = g;
    if (GameObject* o = g.get()) {
      r.position = o->transform().localPosition;
      r.rotation = o->transform().localRotation;
    }
    return r;
  };
  model_ = rest(model ? model : Ref<GameObject>(&gameObject()));
  torso_ = rest(torso);
  head_ = rest(head);
  armL_ = rest(armL);
  armR_ = rest(armR);
  legL_ = rest(legL);
  legR_ = rest(legR);
}

void BoxRigPoser::Start() { capture(); }

void BoxRigPoser::LateUpdate() {
  if (!captured_) capture();
  Animator* a = animator.get();
  if (!a) return;
  AnimatorStateInfo cur = a->GetCurrentAnimatorStateInfo(0);
  if (cur.name.empty()) return;
  pose_ = PoseLibrary::evaluate(cur.pose, cur.normalizedTime, cur.loop);
  AnimatorStateInfo prev = a->previousStateInfo();
  // The previous pose is the blend's first argument, so a fade weight of 0 shows it alone and 1
  // shows the current state.
  if (!prev.name.empty())
    pose_ = PoseLibrary::blend(PoseLibrary::evaluate(prev.pose, prev.normalizedTime, prev.loop), pose_,
                               a->fadeWeight());
  auto apply = [](Rest& r, Vec3 euler, Vec3 offset) {
    if (GameObject* o = r.part.get()) {
      // Multiplying on the right turns the part within its own rest frame, while the offset below
      // is added along the parent's axes.
      o->transform().localRotation = (r.rotation * Quat::euler(euler)).normalized();
      o->transform().localPosition = r.position + offset;
    }
  };
  // The model node of this very object keeps its place: the agent moves it.
  if (model_.part.get() != &gameObject()) apply(model_, pose_.root, pose_.rootOffset);
  apply(torso_, pose_.torso, {});
  apply(head_, pose_.head, {});
  apply(armL_, pose_.armL, {});
  apply(armR_, pose_.armR, {});
  apply(legL_, pose_.legL, {});
  apply(legR_, pose_.legR, {});
}

QL_REFLECT(BoxRigPoser) {
  t.field("animator", &BoxRigPoser::animator);
  t.field("model", &BoxRigPoser::model);
  t.field("torso", &BoxRigPoser::torso);
  t.field("head", &BoxRigPoser::head);
  t.field("armL", &BoxRigPoser::armL);
  t.field("armR", &BoxRigPoser::armR);
  t.field("legL", &BoxRigPoser::legL);
  t.field("legR", &BoxRigPoser::legR);
}

}  // namespace ql
