/*
 * Checks the keyboard shortcut for health kits and the text readout of hit points and kills. Each
 * test adds the component under test and a player to the standard level scene, changes the state
 * it reads, and steps the engine so that the component reacts.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "game/level/HudReadout.h"
#include "game/level/LevelShortcuts.h"
#include "game/progress/PrefKeys.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/PlayerVitals.h"

namespace ql::test {

TEST(LevelShortcuts, TheHealthKitKeyUsesAKitLikeTheButtonButNotWhilePaused) {
  LevelScene s(LevelOptions{});
  auto& p = s.e.createObject("Player");
  p.tag = "Player";
  PlayerVitals* vitals = p.addComponent<PlayerVitals>();
  s.e.createObject("Shortcuts").addComponent<LevelShortcuts>();
  s.e.prefs().setInt(keys::Healthkit, 2);
  s.e.step();
  vitals->hitPoints = 35;
  // Press and release get a frame each. Without the release, H would still be held from the paused
  // attempt and the second call would not be a new press.
  auto press = [&] {
    TouchInput& in = InputFrame::of(s.e).touch();
    in.push(InputEvent::keyDown(Key::H));
    s.e.step();
    in.push(InputEvent::keyUp(Key::H));
    s.e.step();
  };
  s.e.setTimeScale(0.0f);
  press();
  EXPECT_EQ(s.e.prefs().getInt(keys::Healthkit), 2);
  s.e.setTimeScale(1.0f);
  press();
  EXPECT_EQ(s.e.prefs().getInt(keys::Healthkit), 1);
  EXPECT_FLOAT_EQ(vitals->hitPoints, 200.0f);
}

TEST(HudReadout, ShowsHitPointsAndKillsAgainstTheTarget) {
  LevelScene s(LevelOptions{});
  auto& p = s.e.createObject("Player");
  PlayerVitals* vitals = p.addComponent<PlayerVitals>();
  auto& hud = s.e.createObject("Readout");
  // Kept inactive until both text references are set, so the readout never wakes without them.
  hud.setActive(false);
  auto* r = hud.addComponent<HudReadout>();
  Text* hp = s.e.createObject("hp", &hud).addComponent<Text>();
  Text* kills = s.e.createObject("kills", &hud).addComponent<Text>();
  r->hitPoints = Ref<Text>(hp);
  r->kills = Ref<Text>(kills);
  hud.setActive(true);
  vitals->hitPoints = 57.2f;
  s.gm->killcount = 3;
  s.e.stepFrames(2);
  // Fractions round up, so 57.2 reads 58. Below zero the text stops at 0.
  EXPECT_EQ(hp->text, "58");
  // Only the start of the text is compared, which leaves the target free to change with the level
  // table.
  EXPECT_EQ(kills->text.rfind("3 / ", 0), 0u) << kills->text;
  vitals->hitPoints = -20;
  s.e.step();
  EXPECT_EQ(hp->text, "0");
}

}  // namespace ql::test
