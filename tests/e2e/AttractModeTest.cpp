// The attract mode (the bot in a window) runs unattended: from a first start it answers the
// language panel, plays, leaves the finished-level panels and the rate-us panel, and closes the
// full-screen house ads that stay up until their close control is pressed, all by taps routed
// through the window as a person's are.
#include <gtest/gtest.h>

#include <vector>

#include "OffscreenGame.h"
#include "app/Bot.h"
#include "game/level/GamePlayUIManager.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/ui/UiLayout.h"

namespace ql {
namespace {

class AttractMode : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    if (!engine) return;
    // Adverts stay until closed, and the language question is still to be answered.
    AdsSdkConfig ads;
    engine->setService(std::make_shared<AdsSdk>(ads));
    engine->prefs().setInt(keys::FirstTime, 0);
  }
  // One frame as the window plays it: the bot looks at the game and taps, the game
  // stands still under a full-screen advert, and every few frames (and before any tap) a draw.
  void frame() {
    events.clear();
    bot.think(*engine, view, kWidth, kHeight, events);  // lays the widgets out as they are now
    for (const InputEvent& e : events) loop->queue(e);
    const AdsSdk* sdk = engine->service<AdsSdk>();
    const bool adUp = sdk && sdk->screen().fullScreen.has_value();
    if (adUp) ++adFrames;
    const float scale = engine->time().timeScale;
    if (adUp) engine->setTimeScale(0);
    engine->step();
    if (adUp && engine->time().timeScale == 0.0f) engine->setTimeScale(scale);
    if (++count % 30 == 0 || !events.empty()) loop->drawFrame();
  }

  Bot bot{[] {
    BotOptions o;
    o.seed = 5;
    o.attract = true;
    return o;
  }()};
  UiLayout view;
  std::vector<InputEvent> events;
  long count = 0, adFrames = 0;
};

TEST_F(AttractMode, PlaysOnThroughTheFirstRunPanelsALostLevelTheAdvertsAndRateUs) {
  // Level 2 is the stored level: Play goes there, and winning it opens the rate-us panel.
  engine->prefs().setInt(keys::CurrentLevel, 2);
  engine->prefs().setInt(keys::OpenLevels, 2);
  if (!load("MM")) return;
  // Lost once on purpose (the bot must retry it), then won, then the next level started from the
  // menu. 60 steps a second of game time; a stall shows as a level that never ends.
  bool lost = false, retried = false, nextStarted = false;
  for (long f = 0; f < 60L * 300 && !nextStarted; ++f) {
    frame();
    const int level = engine->prefs().getInt(keys::CurrentLevel);
    const GamePlayUIManager* hud = GamePlayUIManager::instance.get();
    const double inLevel = engine->time().timeSinceLevelLoad;
    if (level == 2 && !lost && hud && !hud->isfail && inLevel > 5)
      if (PlayerVitals* me = PlayerVitals::instance.get(); me && !me->dead) {
        me->ApplyDamage(1e6f, nullptr, false);
        lost = true;
      }
    if (lost && level == 2 && hud && !hud->isfail && inLevel < 1) retried = true;
    nextStarted = level == 3 && hud && !hud->iscomplete && inLevel > 1;
  }
  EXPECT_GE(engine->prefs().getInt(keys::FirstTime), 1) << "the language panel was answered";
  EXPECT_TRUE(lost);
  EXPECT_TRUE(retried) << "the lost level was started again";
  EXPECT_TRUE(nextStarted) << "level 2 won and level 3 under way within 300 s of game time (level "
                           << engine->prefs().getInt(keys::CurrentLevel) << ", scene "
                           << engine->activeSceneName() << ")";
  EXPECT_GT(adFrames, 0) << "house adverts came up and were closed";
}

}  // namespace
}  // namespace ql
