// A short recording of the mix at its busiest, through OpenAL's loopback device (no limiter):
// the level's music with its fight layer at full, a machine gun's stream of shots with their
// impacts on stone, bodies and heads, and a zombie groaning close by. Rendered three times (the
// whole, the music alone, the effects alone), it never clips and the effects stand clearly
// above the music where they are loudest.
#include <gtest/gtest.h>

#include "game/sound/GameSounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixMeter.h"
#include "platform/core/Engine.h"
#include "platform/kit/KitAudio.h"

namespace ql {
namespace {

constexpr int kRate = 44100;

enum class Part { Whole, Music, Effects };

struct Recording {
  MixMeter meter{kRate / 20};
  bool rendered = false;
};

AudioSource& source(Engine& e, const char* name, Vec3 at, const char* clip, float volume, bool music) {
  GameObject& g = e.createObject(name);
  g.transform().setPosition(at);
  auto* s = g.addComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = clip ? clip : "";
  s->volume = volume;
  s->loop = music;
  s->music = music;
  s->spatialBlend = music ? 0.0f : 1.0f;
  return *s;
}

Recording record(Part part, double seconds) {
  Recording rec;
  Engine e;
  AudioDevice loopback = AudioDevice::openLoopback(kRate);
  if (!loopback.canRender()) return rec;
  AudioDevice& dev = installAudioServices(e, &loopback);
  if (part == Part::Music) dev.setEffectsMuted(true);
  if (part == Part::Effects) dev.setMusicVolume(0.0f);
  // The level sets its layers to 1, 1 and 0.5; a wave brings the fight layer to the bed's volume.
  AudioSource* layers[] = {&source(e, "Music1", {}, "music_industrial_1", 1.0f, true),
                           &source(e, "Music2", {}, "music_industrial_2", 1.0f, true),
                           &source(e, "Music3", {}, "music_industrial_3", 0.5f, true),
                           &source(e, "Surge", {}, "music_industrial_surge", 1.0f, true)};
  AudioSource& gun = source(e, "Gun", {0.25f, -0.2f, 0.5f}, nullptr, 1.0f, false);
  AudioSource& zombie = source(e, "Zombie", {-1.5f, 0, 4}, nullptr, 0.7f, false);
  zombie.rolloffMode = AudioRolloff::Linear;
  zombie.maxDistance = 24;
  for (AudioSource* l : layers) l->Play();
  const ImpactSurface surfaces[] = {ImpactSurface::Concrete, ImpactSurface::Flesh, ImpactSurface::Head,
                                    ImpactSurface::Metal};
  double owed = 0;
  const int steps = static_cast<int>(seconds * 60);
  for (int f = 0; f < steps; ++f) {
    // A machine gun: a shot every 0.1 s, each arriving 8 m ahead.
    if (f % 6 == 0) {
      gun.PlayOneShot("gunshot_heavy", 1.0f);
      KitAudio::impactAt(e, {0, 0, 8}, surfaces[(f / 6) % 4]);
    }
    if (f % 90 == 30) zombie.PlayOneShot("zombie_groan_2", 1.0f);
    e.step();
    owed += kRate / 60.0;
    const int frames = static_cast<int>(owed);
    owed -= frames;
    rec.meter.add(dev.render(frames));
  }
  rec.rendered = true;
  return rec;
}

TEST(MixTest, TheBusiestMixNeverClipsAndTheEffectsStandAboveTheMusic) {
  ASSERT_TRUE(kGameSoundsRegistered);
  const Recording whole = record(Part::Whole, 5), music = record(Part::Music, 5),
                  effects = record(Part::Effects, 5);
  if (!whole.rendered) GTEST_SKIP() << "no OpenAL loopback device";
  const MixFigures& f = whole.meter.figures();
  const float over = MixMeter::effectsOverMusic(effects.meter, music.meter, 0.1f);
  std::printf("MIX music peak %.3f, effects peak %.3f\n", music.meter.figures().peak,
              effects.meter.figures().peak);
  std::printf(
      "MIX peak %.3f clipped %lld rms %.1f dB, music %.1f dB, effects %.1f dB, effects over music %+.1f dB\n",
      f.peak, f.clipped, MixMeter::decibels(f.rms), MixMeter::decibels(music.meter.figures().rms),
      MixMeter::decibels(effects.meter.figures().rms), over);
  EXPECT_EQ(f.clipped, 0);
  EXPECT_GT(f.peak, 0.25f) << "the shots are heard";
  EXPECT_GT(MixMeter::decibels(music.meter.figures().rms), -40.0f) << "the music plays";
  EXPECT_GE(over, 10.0f) << "shots and hits cut through the music";
}

}  // namespace
}  // namespace ql
