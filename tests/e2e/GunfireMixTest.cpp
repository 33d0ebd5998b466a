// The mix as the player hears it while the bot fights: the game plays headless with OpenAL's
// loopback device as its sound card, every step's sound is rendered (no limiter: the plain sum
// of the voices) and samples at or past full scale are counted. A burst of any gun, over the
// music, the groans, the hits and the kills, never clips, and it is loud enough to be heard.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/ui/UiLayout.h"

namespace ql {
namespace {

constexpr int kRate = 44100;

struct Heard {
  long clipped = 0;  // samples (either channel) at or beyond full scale
  float peak = 0;
  int shots = 0;
  double seconds = 0;
};

// The bot plays `level` for `seconds` of game time, or to its end, with base gun `gun` at its top
// upgrade and three grenades.
Heard listen(int level, int gun, double seconds, std::uint64_t seed) {
  Heard h;
  EngineConfig cfg;
  cfg.assetsDir = QL_SOURCE_DIR "/assets";
  cfg.seed = seed;
  Engine engine(std::move(cfg));
  engine.log().setCapture(false);
  AdsSdkConfig ads;
  ads.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads));
  AudioDevice loopback = AudioDevice::openLoopback(kRate);
  if (!loopback.canRender()) return h;
  AudioDevice& dev = installAudioServices(engine, &loopback);

  PrefsStore& p = engine.prefs();
  p.setInt(keys::FirstTime, 1);
  p.setInt(keys::CurrentLevel, level);
  p.setInt(keys::OpenLevels, level);
  p.setInt(keys::currActiveGun, gun);
  p.setInt(keys::gunKey(gun, keys::Damage), 80);
  p.setInt(keys::Grenade, 3);

  BotOptions bo;
  bo.seed = seed;
  BotAtTheControls driver(engine, bo, 1280, 720);
  HeadlessLoop& loop = driver.loop();
  if (!engine.loadSceneNow(std::string(levelSceneName(level)))) return h;

  double rendered = 0;
  HeadlessOptions ho;
  ho.seconds = seconds;
  // A won or lost level freezes the game behind its panel: the fight is over.
  auto over = [&] { return engine.time().timeScale == 0.0f && engine.time().time > 1.0; };
  loop.run(ho, nullptr, over, [&] {
    if (const Camera* cam = Camera::main(engine)) {
      ListenerState l;
      l.position = cam->transform().position();
      l.rotation = cam->transform().rotation();
      dev.setListener(l);
    }
    // The sound of this step: game time and sound time run together at 60 steps a second.
    rendered += static_cast<double>(kRate) / 60.0;
    const int frames = static_cast<int>(rendered);
    rendered -= frames;
    for (float s : dev.render(frames)) {
      const float a = std::fabs(s);
      h.peak = std::max(h.peak, a);
      if (a >= 1.0f) ++h.clipped;
    }
  });
  for (const WeaponUnit* w : engine.findObjectsOfType<WeaponUnit>(true)) h.shots += w->shotsFired;
  h.seconds = engine.time().time;
  return h;
}

struct GunCase {
  const char* name;
  int gun;    // base gun
  int level;  // where it fights
};

class GunfireMix : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunfireMix, ABurstOverTheLevelsSoundsNeverClips) {
  const GunCase& c = GetParam();
  const Heard h = listen(c.level, c.gun, 60, 7);
  if (h.seconds == 0) GTEST_SKIP() << "no OpenAL loopback device";
  std::printf("MIX %s level %d: %d shots in %.1f s, peak %.3f, clipped samples %ld\n", c.name, c.level,
              h.shots, h.seconds, h.peak, h.clipped);
  EXPECT_GT(h.shots, 20) << "the bot fought";
  EXPECT_EQ(h.clipped, 0);
  EXPECT_GT(h.peak, 0.25f) << "the shots are heard";
}

INSTANTIATE_TEST_SUITE_P(Guns, GunfireMix,
                         ::testing::Values(GunCase{"Pistol", 0, 2}, GunCase{"AssaultRifle", 8, 2},
                                           GunCase{"PumpShotgun", 4, 1}, GunCase{"LightMachineGun", 7, 3},
                                           GunCase{"Minigun", 13, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ql
