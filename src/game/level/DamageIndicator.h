#pragma once
// One damage-direction indicator on the HUD: it fades in, holds for a second, fades out and
// removes itself, and every frame turns toward its attacker (or the attacker's last known
// position once the attacker is gone) relative to the way the player faces.
//
// The HUD draws its rectangles upright, so the turn is shown by placing the indicator's pieces
// (its children) side by side along an arc around the screen's centre, centred on the direction
// of the hit: up is ahead of the player, right is to the player's right.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class CanvasGroup;
class RectTransform;

class DamageIndicator : public Component {
 public:
  // Starting value of the hold counter: just above zero, so the hold is exactly one 1 s wait.
  static constexpr float maxTimer = 1e-35f;
  static constexpr float kFadeInPerSecond = 4.0f;
  static constexpr float kFadeOutPerSecond = 2.0f;
  static constexpr float kHoldStep = 1.0f;

  float arcRadius = 300;  // reference pixels from the screen's centre to the pieces
  float arcStep = 5;      // degrees between neighbouring pieces

  float timer = maxTimer;
  Ref<CanvasGroup> canvasGroup;
  Ref<RectTransform> rect;
  Ref<GameObject> Target;
  Ref<GameObject> player;
  RoutineHandle IE_Countdown;
  std::function<void()> unRegister;
  Vec3 tPos{};
  Quat tRot = Quat::identity();

  void Register(GameObject* target, GameObject* playerNode, std::function<void()> onUnregister);
  void Restart();
  void StartTimer();

  // The fader and rectangle, fetched on first use and added when the object has none.
  CanvasGroup& group();
  RectTransform& rectangle();

 private:
  Routine countdown();
  Routine rotateToTheTarget();
  void placePieces(float turnDegrees);
};

}  // namespace ql
