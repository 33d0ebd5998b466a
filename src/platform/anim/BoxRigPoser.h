#pragma once
// Shows an animator's state on a box-rig character: every frame (after Update, so this frame's
// parameters count) it poses the model node and its parts from the pose library, cross-fading
// from the previous state as the animator fades.
#include "platform/anim/PoseLibrary.h"
#include "platform/core/Component.h"

namespace ql {

class Animator;

class BoxRigPoser : public Component {
 public:
  Ref<Animator> animator;  // the animator on this object when unset
  Ref<GameObject> model;   // the node that leans, crouches and falls; this object when unset
  Ref<GameObject> torso, head, armL, armR, legL, legR;

  void Start() override;
  void LateUpdate() override;

  const RigPose& currentPose() const { return pose_; }

 private:
  struct Rest {
    Ref<GameObject> part;
    Vec3 position{};
    Quat rotation{};
  };
  void capture();
  RigPose pose_;
  bool captured_ = false;
  Rest model_, torso_, head_, armL_, armR_, legL_, legR_;
};

}  // namespace ql
