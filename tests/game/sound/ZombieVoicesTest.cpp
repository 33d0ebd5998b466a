// The zombies' voices: from where each zombie stands, a few at once and the nearest first, a
// groan now and then, a roar with a strike, the agent's own taunts through the same voices, and
// silence once dead or when nobody listens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "SoundFixture.h"
#include "game/sound/ZombieVoices.h"

namespace ql {
namespace {

using test::SoundWorld;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

ZombieVoices& voices(SoundWorld& w) { return *w.e.createObject("LevelAudio").addComponent<ZombieVoices>(); }

TEST(ZombieVoicesTest, WithNobodyListeningItSwitchesOffAndLeavesTheAgentsAlone) {
  SoundWorld w(false);
  auto& z = w.zombie(5);
  ZombieVoices& v = voices(w);
  w.e.stepSeconds(20);
  EXPECT_FALSE(v.enabled());
  EXPECT_EQ(v.tracked(), 0u);
  EXPECT_FALSE(z.vocalFx->deferOneShots);
}

TEST(ZombieVoicesTest, AnIdleZombieGroansFromWhereItStandsNowAndThen) {
  SoundWorld w;
  w.zombie(6);
  ZombieVoices& v = voices(w);
  std::vector<double> groans;
  for (int f = 0; f < 60 * 60; ++f) {
    w.e.step();
    for (const PlayRecord& r : w.takePlays()) {
      ASSERT_TRUE(startsWith(r.clip, "zombie_groan_")) << r.clip;
      EXPECT_FLOAT_EQ(r.position.z, 6.0f);
      EXPECT_FLOAT_EQ(r.position.y, v.mouthHeight);
      EXPECT_FLOAT_EQ(r.spatialBlend, 1.0f);
      EXPECT_GE(r.pitch, 0.9f);
      EXPECT_LE(r.pitch, 1.1f);
      groans.push_back(w.e.time().time);
    }
  }
  // A minute: the first within the idle gap's longest, then every 5 to 11 s (plus the groan).
  ASSERT_GE(groans.size(), 4u);
  EXPECT_LE(groans.front(), 11.1);
  for (std::size_t i = 1; i < groans.size(); ++i) EXPECT_GE(groans[i] - groans[i - 1], 5.0 - 1e-6) << i;
}

TEST(ZombieVoicesTest, ARunningZombieSnarlsAWalkingOneGroans) {
  struct Case {
    float pace;  // m/s
    const char* family;
  };
  // The chase pace is 1.6 m/s: just under it still groans, just over it snarls.
  for (Case c : {Case{1.0f, "zombie_groan_"}, Case{1.5f, "zombie_groan_"}, Case{1.7f, "zombie_snarl_"},
                 Case{3.5f, "zombie_snarl_"}}) {
    SCOPED_TRACE(c.pace);
    SoundWorld w;
    auto& z = w.zombie(6);
    voices(w);
    int heard = 0;
    for (int f = 0; f < 60 * 30; ++f) {
      // Back and forth across 3 m, so it stays in earshot.
      const float x = std::fmod(c.pace * static_cast<float>(f) / 60.0f, 6.0f);
      z.transform().setPosition({x < 3.0f ? x : 6.0f - x, 0, 6});
      w.e.step();
      for (const PlayRecord& r : w.takePlays()) {
        EXPECT_TRUE(startsWith(r.clip, c.family)) << r.clip;
        ++heard;
      }
    }
    EXPECT_GT(heard, 2);
  }
}

TEST(ZombieVoicesTest, ACrowdSpeakingAtOnceIsHeardNearestFirstWithinTheBudget) {
  SoundWorld w;
  for (float d : {14.0f, 3.0f, 20.0f, 8.0f, 5.0f, 11.0f}) w.zombie(d);
  ZombieVoices& v = voices(w);
  v.voices = 4;
  w.e.step();
  w.takePlays();
  // Every agent alerts in the same frame, through its own voice source as the agent does.
  for (auto* z : w.zombies) z->vocalFx->PlayOneShot("zombie_alert_1", 0.8f);
  w.e.step();
  std::vector<float> heard;
  for (const PlayRecord& r : w.takePlays())
    if (r.clip == "zombie_alert_1") heard.push_back(r.position.z);
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<float>{3, 5, 8, 11}));
  EXPECT_EQ(v.pool()->soundingCount(), 4);
}

TEST(ZombieVoicesTest, AStrikeIsHeardOverANearerTaunt) {
  // One voice, and a zombie 5 m off taunting on it: the one at 8 m that strikes the player takes
  // it over, since the blow is what the player must hear.
  SoundWorld w;
  auto& near = w.zombie(5);
  auto& striker = w.zombie(8);
  ZombieVoices& v = voices(w);
  v.voices = 1;
  w.e.step();
  w.takePlays();
  near.vocalFx->PlayOneShot("zombie_alert_1", 0.8f);
  w.e.step();
  ASSERT_EQ(v.pool()->soundingCount(), 1);
  striker.getComponent<NpcGun>()->strikes += 1;
  w.e.step();
  bool roared = false;
  for (const PlayRecord& r : w.takePlays()) roared = roared || startsWith(r.clip, "zombie_strike_");
  EXPECT_TRUE(roared);
  EXPECT_EQ(v.pool()->soundingCount(), 1);
}

TEST(ZombieVoicesTest, AStrikeRoarsAndTheDeadFallSilent) {
  SoundWorld w;
  auto& z = w.zombie(4);
  ZombieVoices& v = voices(w);
  w.e.step();
  w.takePlays();
  z.getComponent<NpcGun>()->strikes += 1;
  w.e.step();
  auto plays = w.takePlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(startsWith(plays[0].clip, "zombie_strike_")) << plays[0].clip;
  ASSERT_EQ(v.pool()->soundingCount(), 1);

  z.getComponent<BodyDamage>()->hitPoints = 0;
  z.getComponent<BodyDamage>()->dead = true;
  w.e.step();
  EXPECT_EQ(v.pool()->soundingCount(), 0) << "its roar is cut off";
  EXPECT_EQ(v.tracked(), 0u);
  w.e.stepSeconds(30);
  EXPECT_TRUE(w.takePlays().empty());
}

TEST(ZombieVoicesTest, FriendsAndZombiesBeyondHearingSayNothing) {
  SoundWorld w;
  auto& friendly = w.zombie(3);
  friendly.factionNum = 1;
  w.zombie(40);
  ZombieVoices& v = voices(w);
  w.e.stepSeconds(30);
  EXPECT_TRUE(w.takePlays().empty());
  EXPECT_EQ(v.tracked(), 1u) << "the far zombie is listened to, the friend is not";
  EXPECT_FALSE(friendly.vocalFx->deferOneShots);
}

}  // namespace
}  // namespace ql
