/*
 * Ties the settings panel's buttons and slider to the preference store. Start sets the controls
 * from the stored values, Update copies the slider's position into the store, and each button
 * handler shows the new state and writes its key; music and sound are also applied on the spot.
 * The stored meaning differs by key: 0 is on for Music and Sound, but 1 is on for InvertY,
 * AutoFire and ScreenShake.
 */
#include "game/menus/SettingManager.h"

#include <charconv>
#include <string>

#include "game/menus/MenuAudio.h"
#include "game/progress/GameplaySwitches.h"
#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CharConv.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/ui/Slider.h"

namespace ql {

namespace {

// A reference that yields no object is skipped, so a panel may leave out some of its buttons.
void show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

// Two faces of one toggle: the "on" face is the one that turns the setting on.
void showToggle(const Ref<GameObject>& onFace, const Ref<GameObject>& offFace, bool settingOn) {
  show(onFace, !settingOn);
  show(offFace, settingOn);
}

// The shortest decimal form that reads back as the same float: 3, 2.5, 0.1.
std::string floatText(float v) {
  char buf[32];
  // The length comes from res.ptr, so buf needs no terminator; a failed conversion gives "?".
  auto res = toChars(buf, buf + sizeof buf, v);
  return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

}  // namespace

void SettingManager::Start() {
  const int music = prefs().getInt(keys::Music);
  // The faces change only when applyMusicVolumes returns true; otherwise they stay as the scene
  // has them.
  if (applyMusicVolumes(music, tap_sound.get(), MM_Music.get()))
    showToggle(Music_on_btn, Music_off_btn, music == 0);

  const int sound = prefs().getInt(keys::Sound);
  // A stored value other than 0 or 1 leaves both faces alone, yet is still passed on to
  // applySoundSetting.
  if (sound == 0 || sound == 1) showToggle(Sound_on_btn, Sound_off_btn, sound == 0);
  applySoundSetting(engine(), sound);

  // While the flag is zero the slider's scene position is the source and goes into the store;
  // afterwards the store is the source and moves the slider. This has to happen before Update
  // runs, since Update overwrites the stored value with the slider's.
  if (Slider* s = Senstivity_slider.get()) {
    if (prefs().getInt(keys::FirstSensetivtity) != 0)
      s->setValue(prefs().getFloat(keys::Senstivity));
    else
      prefs().setFloat(keys::Senstivity, s->value());
  }

  // Passed on unchecked, because showQuality does its own range test.
  showQuality(prefs().getInt(keys::Graphics));

  const int invert = prefs().getInt(keys::InvertY);
  if (invert == 0 || invert == 1) showToggle(InvertY_on_btn, InvertY_off_btn, invert == 1);

  // Nothing is written here: an unset auto fire keeps following the device it is played on.
  showToggle(AutoFire_on_btn, AutoFire_off_btn,
             autoFireOn(prefs(), InputFrame::of(engine()).touch().touchControlsActive()));
  showToggle(ScreenShake_on_btn, ScreenShake_off_btn, screenShakeOn(prefs()));
}

void SettingManager::Update() {
  logLine("Senstivity :" + floatText(prefs().getFloat(keys::Senstivity)));
  Slider* s = Senstivity_slider.get();
  if (!s) return;
  prefs().setFloat(keys::Senstivity, s->value());  // the same value writes nothing
  // Marks that the slider has stood away from its untouched 3.0; once non-zero, later visits
  // restore the stored position instead of the scene's. Only its becoming non-zero matters, so it
  // is raised once rather than counted every frame (which committed the store every frame).
  const float stored = prefs().getFloat(keys::Senstivity);
  // Dragging from 3.0 to 2.5 stores 2.5 and raises the flag, so the next Start restores 2.5. Going
  // back to 3.0 does not lower it. A NaN fails both comparisons and so would not raise it, as a
  // plain != would.
  if ((stored > 3.0f || stored < 3.0f) && prefs().getInt(keys::FirstSensetivtity) == 0)
    prefs().setInt(keys::FirstSensetivtity, 1);
}

void SettingManager::tap() {
  if (AudioSource* t = tap_sound.get()) t->Play();
}

void SettingManager::music_on_fn() {
  tap();
  showToggle(Music_on_btn, Music_off_btn, true);
  prefs().setInt(keys::Music, 0);
  // Applied before Play, so that music started below begins with its volume already set.
  applyMusicVolumes(0, tap_sound.get(), MM_Music.get());
  // A menu started with music off never started its music; turning it on here should be heard.
  if (AudioSource* m = MM_Music.get(); m && !m->isPlaying()) m->Play();
}

// Does not stop the source itself but leaves the change to applyMusicVolumes, so music_on_fn may
// find it still playing and tests for that before it calls Play.
void SettingManager::music_off_fn() {
  tap();
  showToggle(Music_on_btn, Music_off_btn, false);
  prefs().setInt(keys::Music, 1);
  applyMusicVolumes(1, tap_sound.get(), MM_Music.get());
}

// The tap is started before the new setting is applied, here and in Sound_off_fn.
void SettingManager::Sound_on_fn() {
  tap();
  showToggle(Sound_on_btn, Sound_off_btn, true);
  prefs().setInt(keys::Sound, 0);
  applySoundSetting(engine(), 0);
}

void SettingManager::Sound_off_fn() {
  tap();
  showToggle(Sound_on_btn, Sound_off_btn, false);
  prefs().setInt(keys::Sound, 1);
  applySoundSetting(engine(), 1);
}

// Shows one mark and hides the other two: 1 shows Med_btn alone. A value outside 0 to 2 leaves all
// three as they are.
void SettingManager::showQuality(int graphics) {
  if (graphics < 0 || graphics > 2) return;
  show(Low_btn, graphics == 0);
  show(Med_btn, graphics == 1);
  show(High_btn, graphics == 2);
}

// The renderer reads "Graphics" itself; the quality buttons play no tap.
void SettingManager::Low_fn() {
  showQuality(0);
  prefs().setInt(keys::Graphics, 0);
}

void SettingManager::Med_fn() {
  showQuality(1);
  prefs().setInt(keys::Graphics, 1);
}

void SettingManager::High_fn() {
  showQuality(2);
  prefs().setInt(keys::Graphics, 2);
}

// Stores 1 for on, the reverse of music and sound; Start reads it back with the same sense.
void SettingManager::InvertY_on_fn() {
  tap();
  showToggle(InvertY_on_btn, InvertY_off_btn, true);
  prefs().setInt(keys::InvertY, 1);
}

void SettingManager::InvertY_off_fn() {
  tap();
  showToggle(InvertY_on_btn, InvertY_off_btn, false);
  prefs().setInt(keys::InvertY, 0);
}

// The first press of either auto fire button ends the following of the device, because from then
// on the key holds 1 or 0.
void SettingManager::AutoFire_on_fn() {
  tap();
  showToggle(AutoFire_on_btn, AutoFire_off_btn, true);
  prefs().setInt(keys::AutoFire, 1);
}

// Writes 0 rather than removing the key; without a stored value, autoFireOn would turn auto fire
// on again on a touch screen.
void SettingManager::AutoFire_off_fn() {
  tap();
  showToggle(AutoFire_on_btn, AutoFire_off_btn, false);
  prefs().setInt(keys::AutoFire, 0);
}

void SettingManager::ScreenShake_on_fn() {
  tap();
  showToggle(ScreenShake_on_btn, ScreenShake_off_btn, true);
  prefs().setInt(keys::ScreenShake, 1);
}

// 0 is the one stored value that screenShakeOn takes as off.
void SettingManager::ScreenShake_off_fn() {
  tap();
  showToggle(ScreenShake_on_btn, ScreenShake_off_btn, false);
  prefs().setInt(keys::ScreenShake, 0);
}

// Members are registered under strings, so renaming one in C++ leaves its registered name
// unchanged until the string is edited too.
QL_REFLECT(SettingManager) {
  t.field("Music_on_btn", &SettingManager::Music_on_btn);
  t.field("Music_off_btn", &SettingManager::Music_off_btn);
  t.field("Sound_on_btn", &SettingManager::Sound_on_btn);
  t.field("Sound_off_btn", &SettingManager::Sound_off_btn);
  t.field("Low_btn", &SettingManager::Low_btn);
  t.field("Med_btn", &SettingManager::Med_btn);
  t.field("High_btn", &SettingManager::High_btn);
  t.field("tap_sound", &SettingManager::tap_sound);
  t.field("MM_Music", &SettingManager::MM_Music);
  t.field("Senstivity_slider", &SettingManager::Senstivity_slider);
  t.field("InvertY_on_btn", &SettingManager::InvertY_on_btn);
  t.field("InvertY_off_btn", &SettingManager::InvertY_off_btn);
  t.field("AutoFire_on_btn", &SettingManager::AutoFire_on_btn);
  t.field("AutoFire_off_btn", &SettingManager::AutoFire_off_btn);
  t.field("ScreenShake_on_btn", &SettingManager::ScreenShake_on_btn);
  t.field("ScreenShake_off_btn", &SettingManager::ScreenShake_off_btn);
  t.method("music_on_fn", &SettingManager::music_on_fn);
  t.method("music_off_fn", &SettingManager::music_off_fn);
  t.method("Sound_on_fn", &SettingManager::Sound_on_fn);
  t.method("Sound_off_fn", &SettingManager::Sound_off_fn);
  t.method("Low_fn", &SettingManager::Low_fn);
  t.method("Med_fn", &SettingManager::Med_fn);
  t.method("High_fn", &SettingManager::High_fn);
  t.method("InvertY_on_fn", &SettingManager::InvertY_on_fn);
  t.method("InvertY_off_fn", &SettingManager::InvertY_off_fn);
  t.method("AutoFire_on_fn", &SettingManager::AutoFire_on_fn);
  t.method("AutoFire_off_fn", &SettingManager::AutoFire_off_fn);
  t.method("ScreenShake_on_fn", &SettingManager::ScreenShake_on_fn);
  t.method("ScreenShake_off_fn", &SettingManager::ScreenShake_off_fn);
}

}  // namespace ql
