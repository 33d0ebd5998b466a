#pragma once
// The settings panel: music and sound on or off, graphics quality, look sensitivity, an inverted
// vertical look, auto fire and screen shake. Every choice is written to the store at once; the panel keeps
// nothing.
#include "platform/core/Component.h"

namespace ql {

class AudioSource;
class Slider;

class SettingManager : public Component {
 public:
  Ref<GameObject> Music_on_btn;   // shown while music is off
  Ref<GameObject> Music_off_btn;  // shown while music is on
  Ref<GameObject> Sound_on_btn;
  Ref<GameObject> Sound_off_btn;
  Ref<GameObject> Low_btn;  // selection marks of the quality choices
  Ref<GameObject> Med_btn;
  Ref<GameObject> High_btn;
  Ref<AudioSource> tap_sound;
  Ref<AudioSource> MM_Music;
  Ref<Slider> Senstivity_slider;
  Ref<GameObject> InvertY_on_btn;   // shown while the vertical look is normal
  Ref<GameObject> InvertY_off_btn;  // shown while it is inverted
  Ref<GameObject> AutoFire_on_btn;  // shown while auto fire is off
  Ref<GameObject> AutoFire_off_btn;
  Ref<GameObject> ScreenShake_on_btn;  // shown while the view is kept steady
  Ref<GameObject> ScreenShake_off_btn;

  void Start() override;
  void Update() override;

  void music_on_fn();
  void music_off_fn();
  void Sound_on_fn();
  void Sound_off_fn();
  void Low_fn();
  void Med_fn();
  void High_fn();
  void InvertY_on_fn();
  void InvertY_off_fn();
  void AutoFire_on_fn();
  void AutoFire_off_fn();
  void ScreenShake_on_fn();
  void ScreenShake_off_fn();

 private:
  void tap();
  void showQuality(int graphics);
};

}  // namespace ql
