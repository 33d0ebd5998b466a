// The audio layer as a component uses it, over the null backend that records every play.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMath.h"
#include "platform/audio/AudioTestTools.h"
#include "platform/audio/NullAudioBackend.h"

namespace ql {
namespace {

using test::tone;

// Gives each test a device over a recording backend. The device owns the backend and `null` merely
// points into it, so `null` must not be used once the device is reset.
class NullDeviceTest : public ::testing::Test {
 protected:
  NullDeviceTest() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move below empties the unique_ptr.
    null = backend.get();
    device = std::make_unique<AudioDevice>(std::move(backend),
                                           [this](std::string_view l) { log.emplace_back(l); });
  }

  // The agent's voice source: fully positional, no Doppler, 10 m linear roll-off.
  static SourceSettings agentVoice(Vec3 position) {
    SourceSettings s;
    s.volume = 0.7f;
    s.spatialBlend = 1.0f;
    s.dopplerLevel = 0.0f;
    s.bypassEffects = s.bypassListenerEffects = s.bypassReverbZones = true;
    s.maxDistance = 10.0f;
    s.rollOff = RollOff::Linear;
    s.playOnAwake = false;
    s.position = position;
    return s;
  }

  // Declared before the device and so destroyed after it: a line logged during the device's
  // destruction still has somewhere to go.
  std::vector<std::string> log;
  NullAudioBackend* null = nullptr;
  std::unique_ptr<AudioDevice> device;
  std::shared_ptr<const AudioClip> groan = tone("zombie_groan_1", 1.0f);
};

TEST_F(NullDeviceTest, RecordsWhatEachPlayWouldSound) {
  AudioVoice v = device->createVoice("Zombie");
  SourceSettings s = agentVoice({0, 0, 5.5f});
  s.pitch = 0.97f;
  s.clip = groan;
  v.apply(s);
  v.play();
  v.playOneShot(groan, 0.5f);

  ASSERT_EQ(null->plays().size(), 2u);
  const PlayRecord& main = null->plays()[0];
  EXPECT_EQ(main.clip, "zombie_groan_1");
  EXPECT_FALSE(main.oneShot);
  EXPECT_FLOAT_EQ(main.volume, 0.7f);
  EXPECT_FLOAT_EQ(main.pitch, 0.97f);
  EXPECT_EQ(main.position, (Vec3{0, 0, 5.5f}));
  // (10 - 5.5) / (10 - 1) = 0.5, times the volume of 0.7.
  EXPECT_NEAR(main.gain, 0.7f * 0.5f, 1e-5f);  // halfway between 1 m and 10 m
  const PlayRecord& shot = null->plays()[1];
  EXPECT_TRUE(shot.oneShot);
  EXPECT_FLOAT_EQ(shot.volumeScale, 0.5f);
  // The one-shot takes the voice's volume and distance gain as well as its own scale: 0.7 * 0.5 *
  // 0.5 = 0.175.
  EXPECT_NEAR(shot.gain, 0.7f * 0.5f * 0.5f, 1e-5f);
  EXPECT_TRUE(v.isPlaying());
  // The main clip is not counted as a one-shot, and starting the one-shot did not cut it off.
  EXPECT_EQ(v.oneShotCount(), 1);
  // The switches a component reads back are kept as set.
  EXPECT_TRUE(v.settings().bypassReverbZones);
  EXPECT_FALSE(v.settings().playOnAwake);
}

// A headless game plays footsteps for as long as it runs: the record must not grow with it.
TEST_F(NullDeviceTest, RecordKeepsOnlyTheLatestPlays) {
  AudioVoice v = device->createVoice("Zombie");
  SourceSettings s;
  s.clip = groan;
  const std::size_t limit = NullAudioBackend::kPlayLogLimit;
  // Overruns the limit more than twice and by an uneven amount, so a record that trims in whole
  // blocks would show. With a limit of 4, 11 plays are made and those at x = 7 to 10 must remain.
  const std::size_t total = 2 * limit + 3;
  for (std::size_t i = 0; i < total; ++i) {
    s.position = {static_cast<float>(i), 0, 0};  // tells the plays apart
    v.apply(s);
    v.playOneShot(groan);
  }
  ASSERT_EQ(null->plays().size(), limit);
  // The running total goes on counting the plays that the record has dropped.
  EXPECT_EQ(null->playsRecorded(), total);
  EXPECT_FLOAT_EQ(null->plays().front().position.x, static_cast<float>(total - limit));
  EXPECT_FLOAT_EQ(null->plays().back().position.x, static_cast<float>(total - 1));

  null->clearPlays();
  v.play();
  EXPECT_EQ(null->plays().size(), 1u);
  // Clearing resets the total as well as the list.
  EXPECT_EQ(null->playsRecorded(), 1u);
}

TEST_F(NullDeviceTest, ClipsEndOnFrameTimeUnlessTheyLoop) {
  AudioVoice once = device->createVoice();
  AudioVoice looping = device->createVoice();
  SourceSettings s;
  s.clip = groan;  // 1 s
  once.apply(s);
  // `once` has already been given its settings, so reusing `s` must not make it loop.
  s.loop = true;
  looping.apply(s);
  once.play();
  looping.play();
  once.playOneShot(groan);
  once.playOneShot(groan);

  // 59 frames come to about 0.983 s, just short of the 1 s clip.
  for (int frame = 0; frame < 59; ++frame) device->update(1.0f / 60.0f);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_EQ(once.oneShotCount(), 2);
  // The small extra covers rounding: sixty float steps of 1/60 may add up to slightly less than 1
  // s.
  device->update(1.0f / 60.0f + 1e-4f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.oneShotCount(), 0);
  EXPECT_TRUE(looping.isPlaying());
}

TEST_F(NullDeviceTest, PausedClipsHoldTheirPlace) {
  AudioVoice v = device->createVoice();
  SourceSettings s;
  s.clip = groan;
  v.apply(s);
  v.play();
  device->update(0.5f);
  v.pause();
  // Far longer than the clip, so it would have ended here if paused time counted.
  device->update(5.0f);
  v.unpause();
  EXPECT_TRUE(v.isPlaying());
  // 0.5 s before the pause and 0.51 s after it make 1.01 s, just past the end.
  device->update(0.51f);
  EXPECT_FALSE(v.isPlaying());
}

TEST_F(NullDeviceTest, StopEndsTheClipAndEveryOneShot) {
  AudioVoice v = device->createVoice();
  SourceSettings s;
  s.clip = groan;
  v.apply(s);
  v.play();
  v.playOneShot(groan);
  v.stop();
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(v.oneShotCount(), 0);
}

TEST_F(NullDeviceTest, SoundOffMutesEffectsButNotMusic) {
  AudioVoice music = device->createVoice("GP_Music1");
  AudioVoice tap = device->createVoice("tap_sound");
  SourceSettings m;
  // This flag alone separates the two voices: it exempts this one from the effects mute and puts
  // it under the music volume.
  m.music = true;
  music.apply(m);
  tap.apply(SourceSettings{});

  device->setEffectsMuted(true);
  // No clip is playing on either voice; the gain follows from the settings and the device's
  // volumes.
  EXPECT_FLOAT_EQ(null->currentGain(music.id()), 1.0f);
  EXPECT_FLOAT_EQ(null->currentGain(tap.id()), 0.0f);

  device->setMusicVolume(0.25f);
  device->setMasterVolume(0.5f);
  device->setEffectsMuted(false);
  // Music is scaled by both volumes, 0.25 * 0.5 = 0.125, while the effect below takes the master's
  // 0.5 alone.
  EXPECT_FLOAT_EQ(null->currentGain(music.id()), 0.125f);
  EXPECT_FLOAT_EQ(null->currentGain(tap.id()), 0.5f);
}

TEST(AudioMathTest, DistanceGainOnBothSidesOfEachLimit) {
  struct Case {
    RollOff rollOff;
    float distance;
    float gain;
  };
  // With limits 2 and 10, linear gain is (10 - d) / 8, so 6 gives 0.5. Logarithmic gain is 2 / d,
  // so 4 gives 0.5, and it stops falling at 2 / 10 = 0.2. Both are 1 up to the minimum distance.
  const Case cases[] = {
      {RollOff::Linear, 0.0f, 1.0f},        {RollOff::Linear, 2.0f, 1.0f},
      {RollOff::Linear, 2.001f, 0.99987f},  {RollOff::Linear, 6.0f, 0.5f},
      {RollOff::Linear, 9.999f, 0.000125f}, {RollOff::Linear, 10.0f, 0.0f},
      {RollOff::Linear, 1e6f, 0.0f},        {RollOff::Logarithmic, 1.0f, 1.0f},
      {RollOff::Logarithmic, 4.0f, 0.5f},   {RollOff::Logarithmic, 10.0f, 0.2f},
      {RollOff::Logarithmic, 100.0f, 0.2f},  // no further fall beyond max distance
  };
  for (const Case& c : cases)
    EXPECT_NEAR(distanceGain(c.rollOff, 2.0f, 10.0f, c.distance), c.gain, 1e-4f)
        << (c.rollOff == RollOff::Linear ? "linear" : "log") << " at " << c.distance;
}

TEST(AudioMathTest, SpatialBlendWeighsDistanceAndPanning) {
  ListenerState l;
  SourceSettings s;
  s.rollOff = RollOff::Linear;
  s.maxDistance = 10.0f;
  s.position = {20, 0, 0};  // beyond max distance, to the right
  // Distance gain is 0 out here, so what remains is the unblended share: a blend of 0.25 leaves 1
  // - 0.25 = 0.75.
  const std::pair<float, float> blendToGain[] = {{0.0f, 1.0f}, {0.25f, 0.75f}, {1.0f, 0.0f}};
  for (auto [blend, gain] : blendToGain) {
    s.spatialBlend = blend;
    EXPECT_NEAR(voiceGain(s, {}, l, 1.0f), gain, 1e-6f) << "blend " << blend;
  }
  s.spatialBlend = 0.0f;
  // A flat sound sits exactly at the listener, whatever its position.
  EXPECT_EQ(listenerLocalPosition(s, l), Vec3{});
  s.spatialBlend = 0.5f;
  Vec3 half = listenerLocalPosition(s, l);
  EXPECT_GT(half.x, 0.0f);
  EXPECT_GT(half.z, 0.0f);  // pulled towards straight ahead, the stereo centre
  // Blending turns the direction but keeps the distance of 20.
  EXPECT_NEAR(half.length(), 20.0f, 1e-3f);
}

TEST_F(NullDeviceTest, BadSettingsAreClampedWithOneLogLine) {
  AudioVoice v = device->createVoice("Zombie(Clone)");
  SourceSettings s;
  // NaN fails ordinary range comparisons, so it needs its own handling; it becomes full volume.
  s.volume = std::nanf("");
  s.pitch = -2.0f;
  s.minDistance = 5.0f;
  s.maxDistance = 1.0f;
  v.apply(s);
  // The same bad settings again: a component that applies them repeatedly must not flood the log.
  v.apply(s);
  EXPECT_FLOAT_EQ(v.settings().volume, 1.0f);
  EXPECT_FLOAT_EQ(v.settings().pitch, 0.05f);
  // The maximum is raised to the minimum distance of 5, so the range is never inverted.
  EXPECT_FLOAT_EQ(v.settings().maxDistance, 5.0f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Zombie(Clone)"), std::string::npos);
}

TEST_F(NullDeviceTest, VoiceOutlivingItsDeviceDoesNothing) {
  AudioVoice v = device->createVoice();
  AudioVoice moved = std::move(v);
  EXPECT_FALSE(v.valid());
  // Moving hands over the one source without creating or freeing any. This has to be read before
  // the reset, which destroys the backend behind `null`.
  EXPECT_EQ(null->sourceCount(), 1u);
  device.reset();
  EXPECT_FALSE(moved.valid());
  // With the device gone these calls must return without reaching for it.
  moved.play();
  moved.playOneShot(groan);
  EXPECT_FALSE(moved.isPlaying());
}

TEST_F(NullDeviceTest, DestroyedVoiceFreesItsSource) {
  { AudioVoice v = device->createVoice(); }
  // The voice's destructor released the source at the end of the inner scope.
  EXPECT_EQ(null->sourceCount(), 0u);
}

TEST(AudioDeviceOpenTest, DefaultDeviceFallsBackToSilenceWithOneLine) {
  std::vector<std::string> log;
  AudioDevice device = AudioDevice::openDefault([&](std::string_view l) { log.emplace_back(l); });
  // Which branch runs depends on the machine, so both outcomes are accepted: silence with one
  // explanatory line, or a real device with no line.
  if (device.backendName() == "null") {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("silently"), std::string::npos);
  } else {
    EXPECT_EQ(device.backendName(), "openal");  // a machine with a sound card
    EXPECT_TRUE(log.empty());
  }
  // Playing and updating must work on whichever backend was opened.
  AudioVoice v = device.createVoice();
  v.playOneShot(tone("x", 0.1f));
  device.update(1.0f / 60.0f);
  EXPECT_FALSE(device.canRender());
}

}  // namespace
}  // namespace ql
