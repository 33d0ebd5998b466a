#pragma once
// The crosshair's answer to a hit of the player: a marker that pops up and fades within a third
// of a second (a bolder red one for a head), a thud for a body hit and a sting for a kill. The
// level's damage hooks hand it each hit; between hits it costs nothing.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace ql {

class HitMarker : public Component {
 public:
  Ref<CanvasGroup> bodyMarker;  // shown for a hit on the body (or by a blast)
  Ref<CanvasGroup> headMarker;  // shown instead for a hit on a head
  float showSeconds = 0.35f;    // game time from full to gone [Limit: > 0]
  float popScale = 1.35f;       // a marker starts this much larger and settles within 0.08 s
  float killPopScale = 1.7f;    // a kill's marker starts larger still
  Ref<AudioSource> sounds;      // a 2D source of the HUD; no sound without one
  std::string hitSound = "hit_flesh";
  std::string killSound = "kill_confirm";
  float hitVolume = 0.45f;
  float killVolume = 0.6f;

  void Awake() override;
  void LateUpdate() override;

  void Show(bool head, bool killed);
  // How much of a marker shows: 0 hidden to 1 full.
  float shown(bool head) const;

 private:
  struct Flash {
    double at = -1e9;  // game time of the hit
    float pop = 1;
    Vec2 size;  // the widget's own size
    bool live = false;
  };
  void fade(Flash& f, const Ref<CanvasGroup>& marker, double now);

  Flash body_, head_;
};

}  // namespace ql
