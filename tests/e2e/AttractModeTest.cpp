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
  // One frame as the window plays it: the bot looks at the last drawn frame and taps, the game
  // stands still under a full-screen advert, and every few frames (and before any tap) a draw.
  void frame() {
    events.clear();
    bot.think(*engine, loop->scene().ui(), kWidth, kHeight, events);
    for (const InputEvent& e : events) loop->queue(e);
    const AdsSdk* sdk = engine->service<AdsSdk>();
    const bool adUp = sdk && sdk->screen().fullScreen.has_value();
    if (adUp) ++adFrames;
    const float scale = engine->time().timeScale;
    if (adUp) engine->setTimeScale(0);
    engine->step();
    if (adUp && engine->time().timeScale == 0.0f) engine->setTimeScale(scale);
    if (++count % 6 == 0 || !events.empty()) loop->drawFrame();
  }

  Bot bot{[] {
    BotOptions o;
    o.seed = 5;
    o.attract = true;
    return o;
  }()};
  std::vector<InputEvent> events;
  long count = 0, adFrames = 0;
};

TEST_F(AttractMode, PlaysLevelAfterLevelThroughTheFirstRunPanelsTheAdvertsAndRateUs) {
  if (!load("MM")) return;
  // Three levels won (level 2 opens the rate-us panel), then one lost on purpose: the bot must
  // retry it and win it. 60 steps a second of game time; a stall shows as a level that never ends.
  bool lost = false, retried = false;
  int lastLevel = 0;
  for (long f = 0; f < 60L * 600 && engine->prefs().getInt(keys::CurrentLevel) < 4; ++f) {
    frame();
    const int level = engine->prefs().getInt(keys::CurrentLevel);
    ASSERT_GE(level, lastLevel) << "levels only go forward";
    lastLevel = level;
    const GamePlayUIManager* hud = GamePlayUIManager::instance.get();
    if (level == 3 && !lost && hud && !hud->isfail && engine->time().timeSinceLevelLoad > 5)
      if (PlayerVitals* me = PlayerVitals::instance.get(); me && !me->dead) {
        me->ApplyDamage(1e6f, nullptr, false);
        lost = true;
      }
    if (lost && hud && !hud->isfail && level == 3 && engine->time().timeSinceLevelLoad < 1) retried = true;
  }
  EXPECT_GE(engine->prefs().getInt(keys::FirstTime), 1) << "the language panel was answered";
  EXPECT_EQ(engine->prefs().getInt(keys::CurrentLevel), 4) << "levels 0 to 3 won within 600 s of game time";
  EXPECT_TRUE(lost);
  EXPECT_TRUE(retried) << "the lost level was started again";
  EXPECT_GT(adFrames, 0) << "house adverts came up and were closed";
  EXPECT_GE(bot.taps(), 8);
}

}  // namespace
}  // namespace ql
