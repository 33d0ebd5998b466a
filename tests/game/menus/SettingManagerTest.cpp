/*
 * Checks the settings panel against the stored preferences, the button faces, the audio volumes
 * and the sensitivity slider. Opening the panel turns stored values into faces and volumes; each
 * handler then changes the store, the faces and the sound together. The slider has no handler
 * here: the panel reads it every frame, so a test moves it and steps the engine before looking at
 * the store. FirstSensetivtity decides whether the stored position or the scene's own wins on the
 * next opening.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/menus/SettingManager.h"
#include "game/progress/PrefKeys.h"

namespace ql::test {

struct SettingsFixture {
  Engine e;
  GameObject& panel = inactiveObject(e, "Settings");
  SettingManager* s = panel.addComponent<SettingManager>();
  GameObject *musicOn, *musicOff, *soundOn, *soundOff, *low, *med, *high, *invertOn, *invertOff;
  AudioSource* tap;
  AudioSource* music;
  Slider* slider;

  // The config is taken by value and moved into the engine, so a test can hand over a prefs
  // backend with it. The panel stays inactive until open(), which leaves a test free to write
  // preferences first.
  explicit SettingsFixture(EngineConfig config = menuTestConfig()) : e(std::move(config)) {
    auto face = [&](const char* n) { return &e.createObject(n); };
    musicOn = face("MusicOn");
    musicOff = face("MusicOff");
    soundOn = face("SoundOn");
    soundOff = face("SoundOff");
    low = face("Low");
    med = face("Med");
    high = face("High");
    invertOn = face("InvertOn");
    invertOff = face("InvertOff");
    s->Music_on_btn = musicOn;
    s->Music_off_btn = musicOff;
    s->Sound_on_btn = soundOn;
    s->Sound_off_btn = soundOff;
    s->Low_btn = low;
    s->Med_btn = med;
    s->High_btn = high;
    s->InvertY_on_btn = invertOn;
    s->InvertY_off_btn = invertOff;
    tap = e.createObject("Tap").addComponent<AudioSource>();
    tap->clip = "button_tap";
    tap->playOnAwake = false;
    music = e.createObject("Music").addComponent<AudioSource>();
    music->clip = "music_menu";
    music->music = true;
    music->loop = true;
    music->playOnAwake = false;
    s->tap_sound = tap;
    s->MM_Music = music;
    // Built inactive so that the range and the initial value are in place before the slider wakes.
    GameObject& so = inactiveObject(e, "Slider");
    slider = so.addComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->initialValue = 3;
    so.setActive(true);
    s->Senstivity_slider = slider;
  }
  // The step matters: the slider is read and stored in a frame, not by the activation alone.
  void open() {
    panel.setActive(true);
    e.step();
  }
  void close() { panel.setActive(false); }
  int firstSens() { return e.prefs().getInt(keys::FirstSensetivtity); }
  bool muted() { return installAudioServices(e).mix().effectsMuted; }
};

TEST(SettingManager, AFreshStoreShowsMusicAndSoundOnLowQualityAndStoresTheSlider) {
  SettingsFixture f;
  f.open();
  EXPECT_FALSE(f.musicOn->activeSelf());
  EXPECT_TRUE(f.musicOff->activeSelf());
  EXPECT_FALSE(f.soundOn->activeSelf());
  EXPECT_TRUE(f.soundOff->activeSelf());
  EXPECT_TRUE(f.low->activeSelf());
  EXPECT_FALSE(f.med->activeSelf());
  EXPECT_FALSE(f.high->activeSelf());
  EXPECT_TRUE(f.invertOn->activeSelf());
  EXPECT_FALSE(f.invertOff->activeSelf());
  EXPECT_FLOAT_EQ(f.e.prefs().getFloat(keys::Senstivity), 3.0f);
  EXPECT_FLOAT_EQ(f.tap->volume, 1.0f);
  EXPECT_FALSE(f.muted());
}

// For music and sound a stored 0 means on and 1 means off; graphics runs from 0 (low) to 2 (high).
// The face shown is the one that offers the change, so a stored 1 for music shows the "on" button.
struct StartCase {
  int music, sound, graphics;
  // expected faces; -1 = left as the scene set it (active)
  int musicOnShown, soundOnShown, lowShown, medShown, highShown;
  float volume;
};

class SettingsStart : public testing::TestWithParam<StartCase> {};

TEST_P(SettingsStart, ShowsTheStoredChoicesAndIgnoresUnknownValues) {
  const StartCase& c = GetParam();
  SettingsFixture f;
  f.tap->volume = 0.25f;
  f.e.prefs().setInt(keys::Music, c.music);
  f.e.prefs().setInt(keys::Sound, c.sound);
  f.e.prefs().setInt(keys::Graphics, c.graphics);
  f.open();
  // An expected -1 also compares as true here, which is the active state the faces were created
  // with.
  EXPECT_EQ(f.musicOn->activeSelf(), c.musicOnShown != 0);
  EXPECT_EQ(f.soundOn->activeSelf(), c.soundOnShown != 0);
  EXPECT_EQ(f.low->activeSelf(), c.lowShown != 0);
  EXPECT_EQ(f.med->activeSelf(), c.medShown != 0);
  EXPECT_EQ(f.high->activeSelf(), c.highShown != 0);
  EXPECT_FLOAT_EQ(f.tap->volume, c.volume);
  // Only the tap source was turned down to 0.25 above. When unknown values leave the volumes
  // alone, the music source is therefore still at 1.
  EXPECT_FLOAT_EQ(f.music->volume, c.volume == 0.25f ? 1.0f : c.volume);
}

// The first row is all off at medium quality: both "on" faces, the middle mark alone, volume 0.
// The second is all on at high quality. The last two hold values above and below the known ones,
// which must change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStart,
                         testing::Values(StartCase{1, 1, 1, 1, 1, 0, 1, 0, 0.0f},
                                         StartCase{0, 0, 2, 0, 0, 0, 0, 1, 1.0f},
                                         StartCase{3, 4, 7, -1, -1, -1, -1, -1, 0.25f},
                                         StartCase{-1, -1, -1, -1, -1, -1, -1, -1, 0.25f}));

// Muting is a flag of the audio mix, apart from the volumes of the sources, so it follows Sound
// and not Music.
TEST(SettingManager, SoundOffMutesEverythingButMusic) {
  SettingsFixture f;
  f.e.prefs().setInt(keys::Sound, 1);
  f.open();
  EXPECT_TRUE(f.muted());
  f.s->Sound_on_fn();
  EXPECT_FALSE(f.muted());
  EXPECT_EQ(f.e.prefs().getInt(keys::Sound), 0);
  f.s->Sound_off_fn();
  EXPECT_TRUE(f.muted());
  EXPECT_TRUE(f.soundOn->activeSelf());
  EXPECT_FALSE(f.soundOff->activeSelf());
}

TEST(SettingManager, HandlersSetFacesStoreAndVolumes) {
  struct Case {
    void (SettingManager::*handler)();
    const char* name;
    std::string_view key;
    int stored;
    bool taps;
  };
  using S = SettingManager;
  // The order counts: each on/off pair ends on the handler that stores 0 and the graphics go from
  // 2 down to 0, which gives the final state checked after the loop.
  const Case cases[] = {
      {&S::music_off_fn, "music_off_fn", keys::Music, 1, true},
      {&S::music_on_fn, "music_on_fn", keys::Music, 0, true},
      {&S::Sound_off_fn, "Sound_off_fn", keys::Sound, 1, true},
      {&S::Sound_on_fn, "Sound_on_fn", keys::Sound, 0, true},
      {&S::High_fn, "High_fn", keys::Graphics, 2, false},
      {&S::Med_fn, "Med_fn", keys::Graphics, 1, false},
      {&S::Low_fn, "Low_fn", keys::Graphics, 0, false},
      {&S::InvertY_on_fn, "InvertY_on_fn", keys::InvertY, 1, true},
      {&S::InvertY_off_fn, "InvertY_off_fn", keys::InvertY, 0, true},
  };
  SettingsFixture f;
  f.open();
  for (const Case& c : cases) {
    // Counted per handler, as the plays add up over the loop. A play at gain 0 counts too.
    const int before = heard(f.e, "button_tap").plays;
    (f.s->*c.handler)();
    // The default of -1 keeps a key that was never written from passing as a stored 0.
    EXPECT_EQ(f.e.prefs().getInt(c.key, -1), c.stored) << c.name;
    EXPECT_EQ(heard(f.e, "button_tap").plays, before + (c.taps ? 1 : 0)) << c.name;
  }
  // The last of each pair won: every face and mark shows the "on" / low state.
  EXPECT_TRUE(f.musicOff->activeSelf() && !f.musicOn->activeSelf());
  EXPECT_TRUE(f.low->activeSelf() && !f.med->activeSelf() && !f.high->activeSelf());
  EXPECT_TRUE(f.invertOn->activeSelf() && !f.invertOff->activeSelf());
}

// Music off takes the tap sound's volume down with the music's, and Sound_on_fn does not bring it
// back; only music_on_fn does.
TEST(SettingManager, AfterMusicOffEveryTapIsSilentUntilMusicOn) {
  SettingsFixture f;
  f.open();
  f.s->music_off_fn();
  f.s->Sound_off_fn();
  f.s->Sound_on_fn();
  EXPECT_FLOAT_EQ(f.tap->volume, 0.0f);
  EXPECT_FLOAT_EQ(f.music->volume, 0.0f);
  f.s->music_on_fn();
  EXPECT_FLOAT_EQ(f.tap->volume, 1.0f);
  EXPECT_FLOAT_EQ(f.music->volume, 1.0f);
  EXPECT_TRUE(f.music->isPlaying());  // a menu started silent gets its music back
}

// The slider counts as moved only when a frame finds it at something other than 3, so
// FirstSensetivtity stays 0 however long the panel is open.
TEST(SettingManager, TheSliderLeftAtExactly3NeverCounts) {
  SettingsFixture f;
  f.open();
  f.e.stepFrames(120);
  EXPECT_EQ(f.firstSens(), 0);
  EXPECT_GE(f.e.log().count("Senstivity :3"), 120);
}

TEST(SettingManager, OneFrameAt2Point5CountsAndTheNextVisitRestoresTheStoredValue) {
  SettingsFixture f;
  f.open();
  f.slider->setValue(2.5f);
  f.e.step();
  // The log line shows the value stored before the frame: this step logs 3 and stores 2.5, the
  // next logs 2.5 and stores 3.
  EXPECT_EQ(f.e.log().count("Senstivity :2.5"), 0);  // logged before this frame's write
  f.slider->setValue(3.0f);
  f.e.step();
  EXPECT_EQ(f.e.log().count("Senstivity :2.5"), 1);
  EXPECT_EQ(f.firstSens(), 1);
  f.e.stepFrames(10);
  // Back at 3 the flag stays 1: one frame off 3 is enough for good.
  EXPECT_EQ(f.firstSens(), 1);

  // A later visit to a freshly loaded panel restores the stored position.
  f.slider->setValue(4.25f);
  f.e.step();
  f.close();
  // A second fixture has its own engine and store, so the two values are carried over by hand.
  // Without the flag the scene's 3 would win over 4.25.
  SettingsFixture next;
  next.e.prefs().setFloat(keys::Senstivity, f.e.prefs().getFloat(keys::Senstivity));
  next.e.prefs().setInt(keys::FirstSensetivtity, f.firstSens());
  next.open();
  EXPECT_FLOAT_EQ(next.slider->value(), 4.25f);
}

// Counts the store's commits: each one is a transaction on the phone's storage.
struct CountingBackend : PrefsBackend {
  explicit CountingBackend(int& n) : commits(n) {}
  std::vector<PrefRow> loadAll() override { return {}; }
  bool commit(bool, const std::vector<PrefRow>&) override {
    ++commits;
    return true;
  }
  // Refers to the test's own counter, which must be declared before the fixture so that it
  // outlives the engine holding this backend.
  int& commits;
};

TEST(SettingManager, ASliderHeldOffThreeIsStoredOnceNotCommittedEveryFrame) {
  int commits = 0;
  EngineConfig c = menuTestConfig();
  c.prefsBackend = std::make_unique<CountingBackend>(commits);
  SettingsFixture f(std::move(c));
  f.open();
  f.slider->setValue(2.5f);
  f.e.step();
  EXPECT_EQ(f.firstSens(), 1);
  EXPECT_FLOAT_EQ(f.e.prefs().getFloat(keys::Senstivity), 2.5f);
  // Taken after the first move, so the commits of opening the panel and of setting the flag stay
  // out of the comparison.
  const int moved = commits;
  f.e.stepFrames(120);
  EXPECT_EQ(commits, moved) << "two seconds of an open panel with nothing changed write nothing";
  f.slider->setValue(4.0f);
  f.e.step();
  EXPECT_EQ(commits, moved + 1) << "a move is stored at once";
  EXPECT_FLOAT_EQ(f.e.prefs().getFloat(keys::Senstivity), 4.0f);
}

// With the flag at 0 the stored 4.5 is not read back: the slider keeps its initial 3, and the
// first frame writes that 3 over it.
TEST(SettingManager, BeforeAnyMoveTheScenesValueOverwritesTheStoredOne) {
  SettingsFixture f;
  f.e.prefs().setFloat(keys::Senstivity, 4.5f);  // FirstSensetivtity still 0
  f.open();
  EXPECT_FLOAT_EQ(f.slider->value(), 3.0f);
  EXPECT_FLOAT_EQ(f.e.prefs().getFloat(keys::Senstivity), 3.0f);
}

}  // namespace ql::test
