// The real map scenes in an offscreen window, their panels pressed as a desktop player presses
// them: a click at the button's middle through the window's routing, Enter, Space, the keypad's
// Enter or the controller's A.
#include <SDL.h>

#include <functional>

#include "OffscreenGame.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/ui/Button.h"

namespace ql {
namespace {

// Drives whole levels through the same input queue the window feeds: a test sets the level prefs,
// loads a map scene, queues presses and steps frames, then reads the result from HUD objects,
// prefs and singletons. Order matters: prefs go in before the load, and a queued event has no
// effect until a frame runs. A scene change replaces the level's objects, so pointers such as the
// gun or a panel are looked up again after a load. The ASSERT lines in the void helpers leave just
// the helper, and the test body carries on after them.
class LevelPanelsTest : public test::OffscreenGame {
 protected:
  // Both prefs get the same level, so a later rise in OpenLevels can be put down to a win.
  void play(int level, const char* scene) {
    engine->prefs().setInt(keys::CurrentLevel, level);
    engine->prefs().setInt(keys::OpenLevels, level);
    ASSERT_TRUE(load(scene));
    frames(40);  // the gun drawn and ready
  }
  // Steps until `done` holds, at most `seconds` of game time.
  bool until(const std::function<bool()>& done, double seconds) {
    // Checks before every batch of 15 steps, a quarter of a second: 3 seconds is 180 steps, so 12
    // batches at most. The game may run up to 14 steps past the moment the condition came true,
    // and a condition that already holds costs no steps.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); i += 15) steps(15);
    return done();
  }
  // Takes a path below HUD and finds inactive objects too, since most panels are hidden when a
  // test asks for them.
  GameObject* hud(const char* path) const {
    return engine->findIncludingInactive(std::string("HUD/") + path);
  }
  bool shown(const char* path) const {
    // A path that matches nothing reads as hidden, the same as an inactive panel; an inactive
    // parent hides its children as well.
    GameObject* o = hud(path);
    return o && o->activeInHierarchy();
  }
  void key(Key k) {
    // Down and up go into separate frames, so the game sees the key held for a frame before it is
    // released.
    loop->queue(InputEvent::keyDown(k));
    frames(1);
    loop->queue(InputEvent::keyUp(k));
    frames(1);
  }
  // A key as the keyboard gives it, through SDL and the window's translation.
  void sdlKey(SDL_Scancode s) {
    for (bool down : {true, false}) {
      // Zeroed first, because just the type, state and scancode are filled in; the translation has
      // to work from the scancode.
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = s;
      // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
      // negative number on failure.
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      loop->window().pumpEvents();
      frames(1);
    }
  }
  void padA() {
    loop->queue(InputEvent::padDown(PadButton::South));
    frames(1);
    loop->queue(InputEvent::padUp(PadButton::South));
    frames(1);
  }
  WeaponUnit* gun() const {
    WeaponSet* set = WeaponSet::instance.get();
    return set ? set->CurrentWeaponBehaviorComponent.get() : nullptr;
  }
  Vec3 look() const { return Camera::main(*engine)->transform().forward(); }
  int zombies() const {
    NpcRoster* roster = NpcRoster::find(*engine);
    int n = 0;
    // No roster yet counts as zero zombies, and emptied references in the list are skipped, so the
    // count is of live entries.
    if (roster)
      for (const auto& r : roster->Npcs) n += r.get() ? 1 : 0;
    return n;
  }
  // Wins the running level as its kills would: the target's worth of zombie deaths, then the
  // complete step's delay.
  void win() {
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    // Read once before the kills, so the loop's bound stays fixed while the kills change the
    // game's state; at() throws if the level has no entry.
    const int target = gm->Killcounter.at(static_cast<size_t>(engine->prefs().getInt(keys::CurrentLevel)));
    for (int k = 0; k < target; ++k) gm->zombiekill();
    ASSERT_TRUE(until([&] { return shown("Complete"); }, 4)) << "the complete panel";
  }
};

TEST_F(LevelPanelsTest, TheFirstBriefingTakesClicksKeysAndTheControllerAndLeavesTheGunAlone) {
  play(0, "Hospital Map");
  ASSERT_TRUE(shown("Objective")) << "level 0 opens on its briefing";
  EXPECT_FALSE(loop->wantsMouseCaptured()) << "the cursor is free to reach Continue";
  WeaponUnit* g = gun();
  ASSERT_NE(g, nullptr);
  // Taken before the first press and compared after the last one, so a shot fired by any press of
  // the briefing shows up.
  const int shots = g->shotsFired, bullets = g->bulletsLeft;
  const Vec3 before = look();
  loop->queue(InputEvent::mouseMotion({300, 120}, {900, 500}));
  frames(2);
  // A dot product within 0.0001 of 1 allows a turn of about 0.8 degrees, enough for rounding but
  // not for a mouse look.
  EXPECT_NEAR(dot(look(), before), 1.0f, 1e-4f) << "moving the cursor to the button does not turn the view";

  // Each text's Continue, pressed three ways; a click beside it does nothing either.
  const std::function<void()> presses[] = {
      [&] {
        // The miss and the hit share one entry: the counter must stand at 1 afterwards, so a miss
        // that also advanced the text would make it 2 and fail.
        loop->queue(InputEvent::mouseDown(MouseButton::Left, {200, 600}));
        loop->queue(InputEvent::mouseUp(MouseButton::Left, {200, 600}));
        frames(2);
        ASSERT_TRUE(click("HUD/Objective/Continue"));
      },
      [&] { sdlKey(SDL_SCANCODE_KP_ENTER); },
      [&] { padA(); },
  };
  LevelHandler* briefing = LevelHandler::instance.get();
  ASSERT_NE(briefing, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Continue appears once the text is typed out, so pressing earlier would find no button.
    ASSERT_TRUE(until([&] { return shown("Objective/Continue"); }, 8)) << "the text typed out";
    presses[i]();
    EXPECT_EQ(briefing->counter, i + 1);
  }
  EXPECT_FALSE(shown("Objective")) << "the briefing is over";
  EXPECT_TRUE(shown("PlayerUI/Controls"));
  EXPECT_EQ(g->shotsFired, shots) << "no click fired";
  EXPECT_EQ(g->bulletsLeft, bullets);
  EXPECT_TRUE(loop->wantsMouseCaptured()) << "in play the mouse looks and fires again";
  EXPECT_TRUE(until([&] { return zombies() > 0; }, 3)) << "the level started";
}

TEST_F(LevelPanelsTest, EnterSpaceAndTheControllerPressTheMainButtonOfThePanelThatIsUp) {
  struct Case {
    const char* name;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"Enter", [&] { key(Key::Enter); }},
      {"Space", [&] { key(Key::Space); }},
      {"controller A", [&] { padA(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(4, "Hospital Map");
    key(Key::Escape);
    ASSERT_TRUE(shown("Pause"));
    EXPECT_FALSE(loop->wantsMouseCaptured());
    c.press();
    EXPECT_FALSE(shown("Pause")) << "Resume";
    EXPECT_EQ(engine->time().timeScale, 1.0f);

    // The fail panel's main button is Retry: the same level again.
    GamePlayUIManager::instance->levelfail_fn();
    // The fail panel is raised by a direct call, and a frame runs before it is looked for.
    frames(1);
    ASSERT_TRUE(shown("Fail"));
    c.press();
    frames(2);
    // Fetched anew, because Retry loads the scene again and the old manager goes with it.
    ASSERT_NE(GamePlayUIManager::instance.get(), nullptr);
    EXPECT_FALSE(GamePlayUIManager::instance->isfail) << "a fresh level";
    EXPECT_EQ(engine->activeSceneName(), "Hospital Map");

    // On a rate-us level the rate-us panel lies over the complete panel: Later first, then Next.
    engine->prefs().setInt(keys::CurrentLevel, 5);
    ASSERT_TRUE(load("Train Map"));
    frames(2);
    win();
    // Two presses of the same key must reach two different buttons, the upper panel's first; the
    // complete panel still showing in between proves that one press did not go through both.
    ASSERT_TRUE(shown("RateUs"));
    c.press();
    EXPECT_FALSE(shown("RateUs")) << "Later";
    EXPECT_TRUE(shown("Complete"));
    c.press();
    frames(2);
    EXPECT_EQ(engine->activeSceneName(), "MM") << "Next";
  }
}

TEST_F(LevelPanelsTest, TheControllersStartPausesAndItsStickAndButtonsWorkThePausePanel) {
  play(4, "Hospital Map");
  auto pad = [&](PadButton b) {
    loop->queue(InputEvent::padDown(b));
    frames(1);
    loop->queue(InputEvent::padUp(b));
    frames(1);
  };
  auto focusedUnder = [&](const char* path) {
    // The first focused button found decides. rfind(path, 0) can match at position 0 alone, so it
    // is a prefix test: HUD/Pause/Resume is under HUD/Pause/, and no focus at all gives false.
    for (const UiNode& n : loop->scene().ui().nodes())
      if (const Button* b = n.object->getComponent<Button>(); b && b->focused)
        return n.object->path().rfind(path, 0) == 0;
    return false;
  };
  pad(PadButton::Start);
  ASSERT_TRUE(shown("Pause")) << "Start pauses";
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  pad(PadButton::Start);
  EXPECT_FALSE(shown("Pause")) << "and Start again resumes";
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  pad(PadButton::Start);
  pad(PadButton::East);
  EXPECT_FALSE(shown("Pause")) << "B goes back to the game";

  // In play the arrows walk: no button takes the focus.
  key(Key::Down);
  EXPECT_FALSE(focusedUnder("HUD/"));
  // On the panel the stick walks its buttons and A presses the one with the focus.
  pad(PadButton::Start);
  // The first push brings the focus up on Resume rather than moving past it. Letting the stick
  // return to zero ends the push, so the next one counts as a new step.
  loop->queue(InputEvent::padAxisMotion(PadAxis::LeftY, 1.0f));
  frames(1);
  loop->queue(InputEvent::padAxisMotion(PadAxis::LeftY, 0.0f));
  frames(1);
  ASSERT_TRUE(focusedUnder("HUD/Pause/")) << "the focus shows on the pause panel";
  GameObject* home = hud("Pause/Home");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(hud("Pause/Resume")->getComponent<Button>()->focused) << "on its first button";
  // Two pushes to the right, from Resume to Restart and from Restart to Home.
  for (int i = 0; i < 2; ++i) {  // Resume, Restart, Home stand in one row
    loop->queue(InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f));
    frames(1);
    loop->queue(InputEvent::padAxisMotion(PadAxis::LeftX, 0.0f));
    frames(1);
  }
  ASSERT_TRUE(home->getComponent<Button>()->focused) << "Home reached with the stick";
  padA();
  frames(2);
  EXPECT_EQ(engine->activeSceneName(), "MM") << "A pressed Home, not the panel's main button";
}

TEST_F(LevelPanelsTest, EscAndTheControllersBAnswerTheRateUsPanelWithLater) {
  // Just the press is queued, with no release; each round uses a different device and loads the
  // scene again.
  const std::pair<const char*, InputEvent> backs[] = {{"Esc", InputEvent::keyDown(Key::Escape)},
                                                      {"B", InputEvent::padDown(PadButton::East)}};
  for (const auto& [name, back] : backs) {
    SCOPED_TRACE(name);
    engine->prefs().setInt(keys::CurrentLevel, 5);
    ASSERT_TRUE(load("Train Map"));
    frames(2);
    win();
    ASSERT_TRUE(shown("RateUs"));
    loop->queue(back);
    frames(2);
    EXPECT_FALSE(shown("RateUs")) << "Later";
    EXPECT_TRUE(shown("Complete")) << "and the complete panel is still there";
  }
}

TEST_F(LevelPanelsTest, ReplayOnTheCompletePanelPlaysTheLevelJustWon) {
  struct Case {
    int level;
    const char* scene;
  };
  // One level from each map; whether the rate-us panel comes up is read from the screen below, so
  // both kinds of level take the same path.
  for (const Case& c : {Case{4, "Hospital Map"}, Case{29, "Train Map"}}) {
    SCOPED_TRACE(c.level);
    play(c.level, c.scene);
    win();
    if (shown("RateUs")) {
      ASSERT_TRUE(click("HUD/RateUs/Box/Later"));  // every third level asks first
    }
    ASSERT_TRUE(click("HUD/Complete/Restart"));
    frames(2);
    EXPECT_EQ(engine->activeSceneName(), c.scene);
    EXPECT_EQ(engine->prefs().getInt(keys::CurrentLevel), c.level);
    // play() set OpenLevels to the level itself, so winning 4 must leave 5 and winning 29 must
    // leave 30, while CurrentLevel stays on the level replayed.
    EXPECT_EQ(engine->prefs().getInt(keys::OpenLevels), c.level + 1) << "the win still counts";
    EXPECT_FALSE(shown("Objective")) << "no first-level briefing";
    EXPECT_TRUE(until([&] { return zombies() > 0; }, 5)) << "its schedule runs";
  }
}

TEST_F(LevelPanelsTest, TheFirstLevelsMusicPlaysOnceTheBriefingIsOverUnlessItIsOff) {
  for (int music : {0, 1}) {
    SCOPED_TRACE(music);
    // Stored before the level loads. The pref is inverted: 0 means music on and 1 means off.
    engine->prefs().setInt(keys::Music, music);
    play(0, "Hospital Map");
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(until([&] { return shown("Objective/Continue"); }, 8));
      ASSERT_TRUE(click("HUD/Objective/Continue"));
    }
    ASSERT_FALSE(shown("Objective"));
    const GamePlayUIManager* ui = GamePlayUIManager::instance.get();
    ASSERT_NE(ui, nullptr);
    // Pointers to the references, so the loop looks at the manager's own three sources: all play
    // when the pref is 0, and all are silent when it is 1.
    for (const Ref<AudioSource>* m : {&ui->GP_Music1, &ui->GP_Music2, &ui->GP_Music3}) {
      ASSERT_NE(m->get(), nullptr);
      EXPECT_EQ(m->get()->isPlaying(), music == 0) << m->get()->gameObject().name;
    }
  }
}

}  // namespace
}  // namespace ql
