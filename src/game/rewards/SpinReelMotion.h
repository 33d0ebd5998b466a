#pragma once
// Plays the reel's spin: when the reel's animator gets the "StartSpin" trigger, the strip of cells
// slides along until its last three cells fill the window, easing out, then the spin's end event
// fires (bound in the reel to the relay that tells the spinner). It runs on unscaled time by
// default, so a screen opened under a frozen time scale still finishes its spin and unlocks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ql {

class Animator;

class SpinReelMotion : public Component {
 public:
  Ref<RectTransform> strip;  // the row of cells; slides left by (cells - 3) cell widths
  float cellWidth = 360.0f;  // pixels of the reference canvas between two cells
  float duration = 3.0f;     // seconds of a spin [> 0]
  bool unscaledTime = true;
  std::vector<CallBinding> onSpinEnd;

  void Awake() override;
  void Update() override;

  bool spinning() const { return spinning_; }
  float progress() const { return progress_; }

 private:
  int cellCount() const;
  Ref<Animator> animator_;
  bool spinning_ = false;
  float progress_ = 0.0f;  // 0..1 of the spin
  Vec2 rest_{};
};

}  // namespace ql
