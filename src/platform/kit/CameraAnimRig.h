#pragma once
// The camera's and weapon's animated offsets: a head bob from the "camera" poses of the pose
// library, paced by the player's steps and faded in while moving on the ground, and a shake when
// a blast goes off nearby. The player can turn both off: the saved key "ScreenShake" (int, 1 on
// by default, 0 off) is read every frame, so the settings switch takes effect at once.
#include <string_view>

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

  float shakeAmount = 0.09f;  // m of sway at the strongest shake
  float shakeAngle = 1.2f;    // degrees per frame of kick at the strongest shake
  float shakeFade = 1.6f;     // strength lost per second (a full shake is over in about 0.6 s)
  float shakeReach = 2.5f;    // a blast shakes out to this many times its damage radius

  Vec3 camPosAnim{}, camAngleAnim{};
  float shake = 0;  // 0..1, now
  Vec3 weapPosAnim{}, weapAngleAnim{};
  float bobPhase = 0;  // cycles
  float bobWeight = 0;

  void Update() override;

  // Shakes every player camera by how near it is to a blast at `centre` of damage `radius` m:
  // fully at the centre, nothing from shakeReach * radius away.
  static void blastAt(Engine& engine, Vec3 centre, float radius);
  static constexpr std::string_view kPrefKey = "ScreenShake";

 private:
  float shakeTime_ = 0;
};

}  // namespace ql
