// The bot that only starts the level (the level bench's --god run): it taps through the first
// level's briefing as the playing bot does, so the waves come on, and then never fires or throws.
#include <gtest/gtest.h>

#include <memory>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "game/level/LevelHandler.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/WeaponUnit.h"

namespace ql {
namespace {

struct Seen {
  bool briefingUp = true;
  size_t zombies = 0;
  int shots = 0;
};

Seen firstLevel(bool briefingOnly, double seconds) {
  EngineConfig cfg;
  cfg.assetsDir = QL_SOURCE_DIR "/assets";
  cfg.seed = 3;
  Engine engine(std::move(cfg));
  engine.log().setCapture(false);
  AdsSdkConfig ads;
  ads.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads));
  installAudioServices(engine, nullptr);
  BotOptions bo;
  bo.seed = 3;
  bo.briefingOnly = briefingOnly;
  BotAtTheControls driver(engine, bo, 1280, 720);
  engine.prefs().setInt(keys::CurrentLevel, 0);
  Seen s;
  if (!engine.loadSceneNow(std::string(levelSceneName(0)))) return s;
  HeadlessOptions o;
  o.seconds = seconds;
  driver.loop().run(o, nullptr, {}, {});
  const LevelHandler* lh = LevelHandler::instance.get();
  const GameObject* panel = lh ? lh->objectivepanel.get() : nullptr;
  s.briefingUp = panel && panel->activeInHierarchy();
  if (NpcRoster* roster = NpcRoster::find(engine)) s.zombies = roster->Npcs.size();
  for (const WeaponUnit* w : engine.findObjectsOfType<WeaponUnit>(true)) s.shots += w->shotsFired;
  return s;
}

TEST(BotBriefingOnly, StartsTheFirstLevelAndThenKeepsItsHandsOff) {
  const Seen idle = firstLevel(true, 20);
  EXPECT_FALSE(idle.briefingUp);
  EXPECT_GT(idle.zombies, 0u);
  EXPECT_EQ(idle.shots, 0);
  // The playing bot, over the same 20 s, has fired.
  const Seen playing = firstLevel(false, 20);
  EXPECT_FALSE(playing.briefingUp);
  EXPECT_GT(playing.shots, 0);
}

}  // namespace
}  // namespace ql
