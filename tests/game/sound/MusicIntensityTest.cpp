// The level's music rising with a wave: the fight layer fades in, holds while zombies stand,
// settles once the last one is down, starts in step with the other layers and follows the bed
// layer, so the "Music" setting silences it too.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "game/sound/MusicIntensity.h"

namespace ql {
namespace {

using test::SoundWorld;

struct Music {
  explicit Music(SoundWorld& w) {
    GameObject& audio = w.e.createObject("LevelAudio");
    auto layer = [&](const char* name, const char* clip) {
      auto* s = w.e.createObject(name, &audio).addComponent<AudioSource>();
      s->clip = clip;
      s->loop = true;
      s->music = true;
      s->playOnAwake = false;
      return s;
    };
    bed = layer("Music1", "music_train_1");
    lead = layer("Music2", "music_train_2");
    surge = layer("MusicSurge", "music_train_surge");
    m = audio.addComponent<MusicIntensity>();
    m->bed = bed;
    m->layers = {bed, lead};
    m->surge = surge;
  }
  AudioSource *bed, *lead, *surge;
  MusicIntensity* m;
};

TEST(MusicIntensityTest, AWaveBringsTheFightLayerInOverTheRiseTime) {
  SoundWorld w;
  w.zombie(10);
  Music music(w);
  music.bed->Play();
  music.lead->Play();
  w.e.step();
  ASSERT_TRUE(music.surge->isPlaying());
  EXPECT_FLOAT_EQ(music.surge->volume, 0.0f) << "calm before the wave";

  music.m->raise(false);  // to 0.7 at 1/1.5 per second: there after 1.05 s
  w.e.stepSeconds(1.0);
  EXPECT_LT(music.m->intensity(), 0.7f);
  w.e.stepSeconds(0.1);
  EXPECT_FLOAT_EQ(music.m->intensity(), 0.7f);
  EXPECT_FLOAT_EQ(music.surge->volume, 0.7f * music.bed->volume);
  music.m->raise(true);
  w.e.stepSeconds(1.0);
  EXPECT_FLOAT_EQ(music.m->intensity(), 1.0f) << "a boss takes it to full";
  w.e.stepSeconds(20);
  EXPECT_FLOAT_EQ(music.m->target(), 1.0f) << "held while a zombie stands";
}

TEST(MusicIntensityTest, ItSettlesOnceTheLastZombieIsDown) {
  SoundWorld w;
  auto& z = w.zombie(10);
  Music music(w);
  music.bed->Play();
  music.m->raise(false);
  w.e.stepSeconds(2);
  z.getComponent<BodyDamage>()->hitPoints = 0;
  z.getComponent<BodyDamage>()->dead = true;
  // Calm for 3 s before the target drops, told within half a second (the roster is looked at
  // twice a second); then 8 s from full to silent, so 5.6 s from 0.7.
  w.e.stepSeconds(3.0 - 0.6);
  EXPECT_FLOAT_EQ(music.m->target(), 0.7f);
  w.e.stepSeconds(1.2);
  EXPECT_FLOAT_EQ(music.m->target(), 0.0f);
  EXPECT_GT(music.m->intensity(), 0.0f) << "it settles, it does not cut";
  w.e.stepSeconds(5.6);
  EXPECT_FLOAT_EQ(music.m->intensity(), 0.0f);
}

TEST(MusicIntensityTest, AFriendStandingDoesNotHoldTheFight) {
  SoundWorld w;
  auto& z = w.zombie(10);
  w.zombie(4).factionNum = 1;  // a friendly survivor, alive to the end
  Music music(w);
  music.bed->Play();
  music.m->raise(false);
  w.e.stepSeconds(2);
  z.getComponent<BodyDamage>()->dead = true;
  w.e.stepSeconds(3.0 + 0.6);
  EXPECT_FLOAT_EQ(music.m->target(), 0.0f) << "the last zombie is down";
}

TEST(MusicIntensityTest, TheFightLayerStartsInStepAndFollowsTheMusicSetting) {
  SoundWorld w;
  Music music(w);
  w.e.step();
  EXPECT_FALSE(music.surge->isPlaying()) << "no music, no fight layer";

  music.bed->Play();
  music.lead->Play();
  w.null->clearPlays();
  w.e.step();
  // The layers that play start again with the fight layer, in the same frame: they loop as one.
  std::vector<std::string> started;
  for (const PlayRecord& r : w.null->plays())
    if (!r.oneShot) started.push_back(r.clip);
  EXPECT_EQ(started, (std::vector<std::string>{"music_train_1", "music_train_2", "music_train_surge"}));

  // "Music" off: the level stops its layers and sets their volume to 0.
  music.m->raise(true);
  music.bed->volume = 0.0f;
  w.e.stepSeconds(2);
  EXPECT_FLOAT_EQ(music.surge->volume, 0.0f);
  music.bed->Stop();
  w.e.step();
  EXPECT_FALSE(music.surge->isPlaying());
}

TEST(MusicIntensityTest, AWaveReachesTheScenesMusicOnlyWhenSomeoneListens) {
  for (bool heard : {true, false}) {
    SCOPED_TRACE(heard);
    SoundWorld w(heard);
    Music music(w);
    w.e.step();
    MusicIntensity::waveArrived(w.e, true);
    EXPECT_FLOAT_EQ(music.m->target(), heard ? 1.0f : 0.0f);
    EXPECT_EQ(music.m->enabled(), heard);
  }
}

}  // namespace
}  // namespace ql
