#pragma once
// Walks and turns this object with the touch stick and look axes and feeds the walk to an
// animator, for views outside the level's player. Steps are per frame, not per second, so the
// speed follows the frame rate.
#include "platform/core/Component.h"

namespace ql {

class Animator;

class Movement : public Component {
 public:
  float speed = 0;                         // m per frame at full stick
  float cameraRotSpeed = 0;                // degrees per unit of look axis, turning and pitch
  float rotClampMin = 0, rotClampMax = 0;  // pitch limits, degrees
  Ref<GameObject> cameraRot;               // the pitch pivot: child 1, taken at start
  Ref<GameObject> getAnim;
  Ref<Animator> anim;
  float angle = 0;  // pitch input so far, kept unclamped

  void Start() override;
  void Update() override;
};

}  // namespace ql
