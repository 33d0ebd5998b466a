#pragma once
// The camera's and weapon's animated offsets: a head bob from the "camera" poses of the pose
// library, paced by the player's steps and faded in while moving on the ground.
#include "platform/core/Component.h"

namespace ql {

class PlayerWalker;

class CameraAnimRig : public Component {
 public:
  Ref<PlayerWalker> walker;                        // the player's walker when unset
  float walkBobRate = 1.8f, sprintBobRate = 2.6f;  // bob cycles per second
  float bobAmount = 0.035f;                        // m at full bob
  // Degrees per frame at full bob: the camera adds camAngleAnim every frame against its own
  // return spring, so 0.15 shows as about half a degree of swing.
  float angleAmount = 0.15f;
  float fadeSpeed = 6.0f;

  Vec3 camPosAnim{}, camAngleAnim{};
  Vec3 weapPosAnim{}, weapAngleAnim{};
  float bobPhase = 0;  // cycles
  float bobWeight = 0;

  void Update() override;
};

}  // namespace ql
