#pragma once
// A red rim over the view when the player is hurt: it flares with each hit (the kit's pain flash,
// which fades over its own time) and stays, faint and steady, while hit points are low. Then a
// heartbeat sounds too, faster and louder the nearer death; it stops with the game at a pause.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace ql {

class HurtVignette : public Component {
 public:
  Ref<CanvasGroup> vignette;    // a full-screen picture, clear in the middle
  float hitAlpha = 0.7f;        // at the moment of a hit
  float lowHealth = 60;         // hit points under which the rim stays [Limit: > 0]
  float lowHealthAlpha = 0.4f;  // at the edge of death, less as hit points come back
  std::string heartbeat = "heartbeat";
  float slowBeat = 1.0f, fastBeat = 0.5f;    // s between beats, at lowHealth and at the edge of death
  float quietBeat = 0.35f, loudBeat = 0.8f;  // volumes, likewise

  void LateUpdate() override;
  // What the rim shows now: 0 clear to 1.
  float strength() const;

 private:
  void beat();
  double nextBeat_ = -1;
};

}  // namespace ql
