// The mix as OpenAL Soft renders it, through its loopback device (no sound card needed).
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestTools.h"
#include "platform/audio/SfxSynth.h"

namespace ql {
namespace {

using test::rms;
using test::tone;

constexpr int kRate = 44100;
constexpr int kBlock = kRate / 4;  // a quarter second of output

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = std::make_unique<AudioDevice>(
        AudioDevice::openLoopback(kRate, [this](std::string_view l) { log.emplace_back(l); }));
    ASSERT_TRUE(device->canRender()) << (log.empty() ? "" : log.front());
  }

  // A source at `position` playing `clip` (looping, so levels stay steady) heard by a listener
  // at the origin looking along +z.
  AudioVoice voiceAt(Vec3 position, std::shared_ptr<const AudioClip> clip, float blend = 1.0f) {
    AudioVoice v = device->createVoice("test");
    SourceSettings s;
    s.clip = std::move(clip);
    s.loop = true;
    s.spatialBlend = blend;
    s.minDistance = 1.0f;
    s.maxDistance = 10.0f;
    s.rollOff = RollOff::Linear;
    s.dopplerLevel = 0.0f;
    s.position = position;
    v.apply(s);
    return v;
  }

  std::vector<std::string> log;
  std::unique_ptr<AudioDevice> device;
  std::shared_ptr<const AudioClip> hum = tone("hum", 1.0f);
};

TEST_F(LoopbackTest, GunshotIsAudibleAndSilentBeyondMaxDistance) {
  const GunSound rifle = {0.6f, 4600, 0.080f, 160, 60, 0.060f, 0.80f, 0.18f, 0.45f};
  auto shot = std::make_shared<const AudioClip>(
      AudioClip::fromFloat("shot", 22050, SfxSynth(22050).gunshot(rifle, 1)));
  AudioVoice near = voiceAt({0, 0, 3}, shot);
  AudioVoice far = voiceAt({0, 0, 10.5f}, shot);

  near.playOneShot(shot);
  EXPECT_GT(rms(device->render(kBlock)), 0.02f);

  near.stop();
  device->render(kBlock);  // let the stop ramp finish
  far.playOneShot(shot);
  EXPECT_EQ(far.oneShotCount(), 1);
  EXPECT_LT(rms(device->render(kBlock)), 1e-6f);
}

TEST_F(LoopbackTest, LinearRollOffFollowsDistance) {
  AudioVoice v = voiceAt({0, 0, 0.5f}, hum);
  v.play();
  device->render(1024);
  const float full = rms(device->render(kBlock));
  ASSERT_GT(full, 0.05f);

  struct Case {
    float z;
    float gain;
  };
  // min 1 m, max 10 m: full inside min, linear between, silent at and beyond max.
  for (Case c :
       {Case{1.0f, 1.0f}, Case{5.5f, 0.5f}, Case{9.0f, 1.0f / 9.0f}, Case{10.0f, 0.0f}, Case{30.0f, 0.0f}}) {
    SourceSettings s = v.settings();
    s.position = {0, 0, c.z};
    v.apply(s);
    device->render(1024);  // gain changes ramp in over a few hundred samples
    EXPECT_NEAR(rms(device->render(kBlock)), full * c.gain, 0.03f * full + 1e-6f) << "at " << c.z;
  }
}

TEST_F(LoopbackTest, PositionalSourcePansTowardsItsSide) {
  // The listener turns to face +x: a source at +z is then on its left.
  AudioVoice v = voiceAt({0, 0, 2}, hum);
  v.play();
  device->render(1024);
  auto ahead = device->render(kBlock);
  EXPECT_NEAR(rms(ahead, 0), rms(ahead, 1), 0.05f * rms(ahead));

  ListenerState l;
  l.rotation = Quat::angleAxis(90.0f, Vec3::up());  // +z turns to +x
  device->setListener(l);
  device->render(1024);
  auto turned = device->render(kBlock);
  EXPECT_GT(rms(turned, 0), 2.0f * rms(turned, 1))
      << "left " << rms(turned, 0) << " right " << rms(turned, 1);
}

TEST_F(LoopbackTest, MutedEffectsSilenceEffectsButNotMusic) {
  AudioVoice music = voiceAt({}, tone("music", 1.0f, 220.0f), 0.0f);
  SourceSettings m = music.settings();
  m.music = true;
  music.apply(m);
  AudioVoice effect = voiceAt({}, hum, 0.0f);

  effect.play();
  device->setEffectsMuted(true);
  device->render(1024);
  EXPECT_LT(rms(device->render(kBlock)), 1e-6f);

  music.play();
  device->render(1024);
  const float musicOnly = rms(device->render(kBlock));
  EXPECT_GT(musicOnly, 0.05f);

  device->setEffectsMuted(false);
  device->render(1024);
  EXPECT_GT(rms(device->render(kBlock)), musicOnly * 1.2f);
  EXPECT_TRUE(effect.isPlaying());
}

TEST_F(LoopbackTest, OneShotsOverlapOnOneSourceAndScaleTheirVolume) {
  AudioVoice v = voiceAt({}, hum, 0.0f);
  auto longTone = tone("long", 2.0f);

  v.playOneShot(longTone, 0.5f);
  device->render(1024);
  const float half = rms(device->render(kBlock));

  v.playOneShot(longTone, 0.5f);  // in phase with the first only by chance: compare energy
  EXPECT_EQ(v.oneShotCount(), 2);
  v.stop();
  EXPECT_EQ(v.oneShotCount(), 0);
  device->render(1024);
  EXPECT_LT(rms(device->render(kBlock)), 1e-6f);

  v.playOneShot(longTone, 1.0f);
  device->render(1024);
  EXPECT_NEAR(rms(device->render(kBlock)), 2.0f * half, 0.05f * half);
}

TEST_F(LoopbackTest, VoicesRetireWhenTheirClipEnds) {
  AudioVoice v = voiceAt({}, tone("blip", 0.1f), 0.0f);
  SourceSettings s = v.settings();
  s.loop = false;
  v.apply(s);
  v.play();
  v.playOneShot(s.clip);
  EXPECT_TRUE(v.isPlaying());
  device->render(kRate / 5);  // 0.2 s: past the clip's end
  device->update(0.2f);
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(v.oneShotCount(), 0);
  EXPECT_LT(rms(device->render(kBlock)), 1e-6f);
}

TEST_F(LoopbackTest, PauseHoldsTheClipAndUnpauseResumesIt) {
  AudioVoice v = voiceAt({}, hum, 0.0f);
  v.play();
  v.pause();
  EXPECT_FALSE(v.isPlaying());
  device->render(1024);
  EXPECT_LT(rms(device->render(kBlock)), 1e-6f);
  v.unpause();
  EXPECT_TRUE(v.isPlaying());
  device->render(1024);
  EXPECT_GT(rms(device->render(kBlock)), 0.05f);
}

TEST_F(LoopbackTest, ManyRapidOneShotsKeepABoundedNumberOfVoices) {
  AudioVoice v = voiceAt({}, hum, 0.0f);
  for (int i = 0; i < 20; ++i) v.playOneShot(hum, 0.1f);
  EXPECT_EQ(v.oneShotCount(), 8);
}

}  // namespace
}  // namespace ql
