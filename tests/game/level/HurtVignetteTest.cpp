// The red rim of a hurt player: it flares on a hit and is gone once the pain has faded, and it
// stays, stronger the nearer death, while hit points are low.
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "game/level/HurtVignette.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/ui/CanvasGroup.h"

namespace ql {
namespace {

using namespace test;

struct HurtCase {
  const char* name;
  float damage;       // one hit on a player at 200 hit points
  double after;       // seconds later
  float least, most;  // the rim's strength then
};

class Hurt : public ::testing::TestWithParam<HurtCase> {};

TEST_P(Hurt, TheRimFollowsThePainAndTheHitPointsLeft) {
  const HurtCase& c = GetParam();
  LevelOptions o;
  o.level = 29;
  LevelScene s(o);
  GameObject& hud = s.e.createObject("Hud");
  auto* rim = hud.addComponent<CanvasGroup>();
  rim->alpha = 0;
  hud.addComponent<HurtVignette>()->vignette = rim;
  auto* p = s.e.createObject("Player").addComponent<PlayerVitals>();
  s.e.step();
  EXPECT_EQ(rim->alpha, 0.0f) << "unhurt: clear";
  if (c.damage > 0) p->ApplyDamage(c.damage, nullptr, true);
  s.e.stepSeconds(c.after);
  EXPECT_GE(rim->alpha, c.least) << c.name;
  EXPECT_LE(rim->alpha, c.most) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Hurt,
                         ::testing::Values(HurtCase{"NoHit", 0, 0.5, 0, 0},
                                           HurtCase{"AHitFlares", 20, 1.0 / 60, 0.6f, 0.9f},
                                           HurtCase{"AndFades", 20, 0.3, 0.2f, 0.6f},
                                           HurtCase{"AndIsGone", 20, 0.7, 0, 0},
                                           HurtCase{"LowHealthStays", 180, 2.0, 0.2f, 0.4f}),
                         [](const auto& i) { return std::string(i.param.name); });

// Below 60 hit points a heartbeat sounds, about once a second at first and faster and louder the
// nearer death; above them, none.
TEST(HurtVignetteTest, AHeartbeatSoundsAtLowHealthFasterAndLouderNearerDeath) {
  struct Case {
    float damage;     // one hit on a player at 200 hit points
    int least, most;  // beats over the next 2 s
  } cases[] = {{139, 0, 0}, {141, 2, 3}, {190, 4, 5}};
  float lastVolume = 0;
  for (const Case& c : cases) {
    LevelOptions o;
    o.level = 29;
    LevelScene s(o);
    s.e.createObject("Hud").addComponent<HurtVignette>();
    auto* p = s.e.createObject("Player").addComponent<PlayerVitals>();
    s.e.step();
    p->ApplyDamage(c.damage, nullptr, true);
    s.e.stepSeconds(2.0);
    auto& audio = dynamic_cast<NullAudioBackend&>(s.e.service<AudioDevice>()->backend());
    int beats = 0;
    float volume = 0;
    for (const PlayRecord& r : audio.plays()) {
      if (r.clip != "heartbeat") continue;
      ++beats;
      volume = r.volumeScale;
    }
    EXPECT_GE(beats, c.least) << c.damage;
    EXPECT_LE(beats, c.most) << c.damage;
    if (beats > 0) {
      EXPECT_GT(volume, lastVolume) << c.damage;
    }
    lastVolume = std::max(lastVolume, volume);
  }
}

}  // namespace
}  // namespace ql
