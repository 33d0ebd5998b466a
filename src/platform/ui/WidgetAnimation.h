#pragma once
// The little animations of the HUD, on game time (they freeze with the game):
// - with `parameter` set (e.g. "IsAlert"), the widget shows while the animator on its object holds
//   that boolean, pulsing when `pulse` is on, and fades out when it clears;
// - with `parameter` empty, it plays once when enabled (a pop-up such as "IsHeadShot" or
//   "IsCash"): fade in, hold, fade out while rising, then destroys its object if asked.
// It drives the object's CanvasGroup alpha and its RectTransform's position.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class WidgetAnimation : public Component {
 public:
  std::string parameter;
  bool pulse = false;
  float fadeIn = 0.15f;   // s
  float hold = 0.9f;      // s
  float fadeOut = 0.45f;  // s
  float rise = 60.0f;     // reference pixels over the pop-up's life
  bool destroyWhenDone = false;

  void OnEnable() override;
  void Update() override;
  float alpha() const { return alpha_; }

 private:
  void apply(float alpha, float lift);
  float age_ = 0.0f;
  float alpha_ = 0.0f;
  float baseY_ = 0.0f;
  bool done_ = false;
};

}  // namespace ql
