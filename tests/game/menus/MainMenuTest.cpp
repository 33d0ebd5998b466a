/*
 * Tests the main menu controller on a small fixture: the first-run grant, music, panels, links,
 * the splash ad and the load of the stored level. A test writes preferences and fields first, then
 * calls start(), since the menu reads them as it starts, and afterwards calls handlers directly
 * instead of tapping. Play shows the loading screen and sets the bar's animation going; the map is
 * requested later, when the bar's value passes 0.99. The last test runs the component that moves
 * such a bar on its own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "MenuFixture.h"
#include "game/menus/LoadingBarAnimation.h"

namespace ql::test {

struct FirstRunCase {
  int isFirstTime;
  int healthkit, grenade;  // stored before the menu starts
  int healthAfter, grenadeAfter;
};

class FirstRunGrant : public testing::TestWithParam<FirstRunCase> {};

TEST_P(FirstRunGrant, GivesTwoOfEachOnlyWhileIsFirstTImeIsZero) {
  const FirstRunCase& c = GetParam();
  MenuFixture f;
  // All three values must be stored before start(), where the grant is decided. A flag of 0 sets
  // both counts to 2, whatever they held, and becomes 1; a flag of 1 leaves the counts and itself
  // alone.
  f.e.prefs().setInt(keys::IsFirstTIme, c.isFirstTime);
  f.e.prefs().setInt(keys::Healthkit, c.healthkit);
  f.e.prefs().setInt(keys::Grenade, c.grenade);
  f.start();
  EXPECT_EQ(f.e.prefs().getInt(keys::Healthkit), c.healthAfter);
  EXPECT_EQ(f.e.prefs().getInt(keys::Grenade), c.grenadeAfter);
  EXPECT_EQ(f.e.prefs().getInt(keys::IsFirstTIme), c.isFirstTime == 0 ? 1 : c.isFirstTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRunGrant,
                         testing::Values(FirstRunCase{0, 0, 0, 2, 2},  // fresh store
                                         FirstRunCase{0, 7, 9, 2, 2},  // set, not added
                                         FirstRunCase{1, 0, 0, 0, 0},  // later start, used up
                                         FirstRunCase{1, 5, 1, 5, 1}));

TEST(MainMenu, TheGrantIsMadeOncePerInstallation) {
  MenuFixture f;
  f.start();
  f.e.prefs().setInt(keys::Healthkit, 0);
  // The same engine keeps its preferences, so this start finds the flag already set; the emptied
  // stock staying at 0 shows that no second grant was made.
  f.e.loadSceneFromText("MM",
                        R"({"objects": [{"name": "M", "components": [{"type": "MainMenuController"}]}]})");
  f.e.stepFrames(2);
  EXPECT_EQ(f.e.prefs().getInt(keys::Healthkit), 0);
}

struct MusicCase {
  int music;
  float volume;  // of both sources after the start
  bool playing;
};

class MenuMusic : public testing::TestWithParam<MusicCase> {};

TEST_P(MenuMusic, FollowsTheMusicKeyAndLeavesOtherValuesAlone) {
  const MusicCase& c = GetParam();
  MenuFixture f;
  f.e.prefs().setInt(keys::Music, c.music);
  f.start();
  EXPECT_FLOAT_EQ(f.tap->volume, c.volume);
  EXPECT_FLOAT_EQ(f.music->volume, c.volume);
  EXPECT_EQ(f.music->isPlaying(), c.playing);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuMusic,
                         testing::Values(MusicCase{0, 1.0f, true}, MusicCase{1, 0.0f, false},
                                         MusicCase{2, 0.5f, false}));

TEST(MainMenu, WithMusicOffEveryTapIsSilent) {
  MenuFixture f;
  f.e.prefs().setInt(keys::Music, 1);
  f.start();
  f.menu->setting_fn();
  f.menu->exit_fn();
  f.menu->Play_fn();
  EXPECT_FLOAT_EQ(f.tap->volume, 0.0f);
  EXPECT_FALSE(f.music->isPlaying());
  // Muting works through the volume and not by skipping the sound: the three handlers still count
  // as three plays, with 0 as the loudest.
  const Heard taps = heard(f.e, "button_tap");
  EXPECT_EQ(taps.plays, 3);
  EXPECT_FLOAT_EQ(taps.loudest, 0.0f);
}

TEST(MainMenu, StartingTheMenuUnfreezesTheClockALevelLeftAtZero) {
  MenuFixture f;
  f.e.setTimeScale(0.0f);
  f.start();
  EXPECT_FLOAT_EQ(f.e.time().timeScale, 1.0f);
}

// Each handler's panels: the main panel before, and which panels are shown afterwards.
struct PanelCase {
  // A member pointer lets one test body run any handler of this signature; the name is carried
  // along to identify the handler in failure messages.
  void (MainMenuController::*handler)();
  const char* name;
  bool mainBefore;
  bool main, weapons, watch, exitShown, settings;
};

class MenuPanels : public testing::TestWithParam<PanelCase> {};

TEST_P(MenuPanels, EachHandlerTapsAndSwitchesItsPanels) {
  const PanelCase& c = GetParam();
  MenuFixture f;
  f.start();
  // Every panel open first, so each handler's hide is seen too.
  for (GameObject* p : {f.weapons, f.watch, f.exitPanel, f.settings}) p->setActive(true);
  f.mainPanel->setActive(c.mainBefore);
  const int tapsBefore = heard(f.e, "button_tap").plays;
  (f.menu->*c.handler)();
  EXPECT_EQ(heard(f.e, "button_tap").plays, tapsBefore + 1) << c.name;
  EXPECT_EQ(f.mainPanel->activeSelf(), c.main) << c.name;
  EXPECT_EQ(f.weapons->activeSelf(), c.weapons) << c.name;
  EXPECT_EQ(f.watch->activeSelf(), c.watch) << c.name;
  EXPECT_EQ(f.exitPanel->activeSelf(), c.exitShown) << c.name;
  EXPECT_EQ(f.settings->activeSelf(), c.settings) << c.name;
}

using M = MainMenuController;
// The five flags after mainBefore are main, weapons, watch, exit and settings. weaponslection_fn
// starts with all of them open and must hide main alone; back_to_weaponslection_fn starts with
// main hidden, shows it and hides weapons. Panels that a handler does not deal with stay open.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPanels,
    testing::Values(
        PanelCase{&M::weaponslection_fn, "weaponslection_fn", true, false, true, true, true, true},
        PanelCase{&M::back_to_weaponslection_fn, "back_to_weaponslection_fn", false, true, false, true, true,
                  true},
        PanelCase{&M::watchvideo_fn, "watchvideo_fn", true, false, true, true, true, true},
        PanelCase{&M::back_to_watchvideo_fn, "back_to_watchvideo_fn", false, true, true, false, true, true},
        PanelCase{&M::back_to_setting_fn, "back_to_setting_fn", true, true, true, true, true, false},
        PanelCase{&M::stay_fn, "stay_fn", true, true, true, true, false, true}));

TEST(MainMenu, SettingsAndExitAreOverlaysOverTheMainPanel) {
  MenuFixture f;
  f.start();
  f.menu->setting_fn();
  f.menu->exit_fn();
  EXPECT_TRUE(f.settings->activeSelf());
  EXPECT_TRUE(f.exitPanel->activeSelf());
  EXPECT_TRUE(f.mainPanel->activeSelf());
  f.menu->quit_fn();
  EXPECT_TRUE(f.e.app().quitRequested());
}

TEST(MainMenu, OpensOnlySafeAddressesFromTheLinksFile) {
  MenuFixture f;  // the test links file has a javascript: address for more games
  f.start();
  // The address is refused while the menu starts, not when the button is pressed. The built-in one
  // takes its place, so the three handlers still open three addresses, in the order of the calls.
  EXPECT_TRUE(f.e.log().contains("\"moreGames\" is not an http or https address"));
  f.menu->Rate_us_fn();
  f.menu->More_games_fn();
  f.menu->privacypolicy_fn();
  const std::vector<std::string> want = {"https://example.org/rate", MenuLinks{}.moreGames,
                                         "https://example.org/privacy"};
  EXPECT_EQ(f.e.app().openedURLs(), want);
}

TEST(MainMenu, AMissingLinksFileIsOneMessageAndTheBuiltInAddresses) {
  MenuFixture f;
  f.menu->linksFile = "config/none.json";
  f.start();
  EXPECT_TRUE(f.e.log().contains("cannot read the file; using the built-in addresses"));
  f.menu->Rate_us_fn();
  ASSERT_EQ(f.e.app().openedURLs().size(), 1u);
  EXPECT_EQ(f.e.app().openedURLs()[0], MenuLinks{}.rateUs);
}

struct AddressCase {
  const char* url;
  bool safe;
};

TEST(MenuLinks, OnlyPlainWebAddressesAreSafe) {
  // The refused rows have an empty host, another scheme, or a character such as a blank, quote,
  // backtick, line break or non-ASCII letter. The scheme may be in capitals.
  const AddressCase cases[] = {
      {"https://play.google.com/store/apps/details?id=a.b", true},
      {"HTTP://example.org", true},
      {"http://example.org:8080/x#y", true},
      {"https://", false},
      {"https:///path", false},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/$(reboot)`x`", false},
      {"https://example.org/\n", false},
      {"https://exämple.org", false},
      {"", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.safe) << c.url;
  // Ordinary letters throughout, so the length alone, 3014 characters, must cause the refusal.
  EXPECT_FALSE(isSafeWebAddress("https://e.org/" + std::string(3000, 'a')));
}

TEST(MenuLinks, BadFilesKeepTheBuiltInAddressesWithOneMessage) {
  const MenuLinks builtIn;
  MenuLinksLoad notJson = parseMenuLinks("{", "links.json");
  EXPECT_EQ(notJson.links.rateUs, builtIn.rateUs);
  EXPECT_NE(notJson.error.find("links.json: not a JSON object"), std::string::npos);

  // Keys are judged one by one: the valid privacyPolicy is kept although rateUs has the wrong
  // type, moreGames is absent and extra is unknown. The three complaints share a single error
  // string.
  MenuLinksLoad partly =
      parseMenuLinks(R"({"rateUs": 5, "privacyPolicy": "https://p.org", "extra": 1})", "l.json");
  EXPECT_EQ(partly.links.rateUs, builtIn.rateUs);
  EXPECT_EQ(partly.links.moreGames, builtIn.moreGames);
  EXPECT_EQ(partly.links.privacyPolicy, "https://p.org");
  EXPECT_NE(partly.error.find("unknown key \"extra\""), std::string::npos);
  EXPECT_NE(partly.error.find("\"rateUs\" is not an http or https address"), std::string::npos);
  EXPECT_NE(partly.error.find("\"moreGames\" is missing"), std::string::npos);
}

// ---- Play and the loading screen

TEST(MainMenu, PlayShowsTheLoadingScreenAndStartsTheLoadingAnimation) {
  MenuFixture f;
  f.start();
  f.menu->Play_fn();
  EXPECT_TRUE(f.loading->activeSelf());
  EXPECT_TRUE(f.barAnim->GetBool("IsLoading"));
}

TEST(MainMenu, TheSplashInterstitialIsAskedForOnTheFirstPlayOfARunOnly) {
  MenuFixture f;
  f.withAds();
  f.start(4);  // initialisation and the first loads
  ASSERT_TRUE(f.ads->SplashInterstitial && f.ads->SplashInterstitial->isLoaded());
  f.menu->Play_fn();
  auto shown = f.e.service<AdsSdk>()->screen().fullScreen;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, AdKind::Interstitial);
  // The flag sits on the ads manager and is cleared by the first Play, so it lasts as long as that
  // object does.
  EXPECT_FALSE(f.ads->isFirstTime);
  f.e.service<AdsSdk>()->closeShownAd(false);
  pump(f.e, 3);  // closed, and a fresh splash loaded

  f.menu->Play_fn();
  // A fresh splash is loaded by now, so an empty screen means the cleared flag held it back, not a
  // lack of ads.
  EXPECT_FALSE(f.e.service<AdsSdk>()->screen().fullScreen);
}

struct LoadCase {
  int level;
  int openLevels;
  const char* scene;
  int played;  // the level stored when the map loads
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in LoadCase's
// namespace; without it a failing case would print as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << "level " << c.level << ", open " << c.openLevels; }

class LoadingScreen : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadingScreen, LoadsTheMapOfTheCurrentLevelOnceTheBarPassesPoint99) {
  const LoadCase& c = GetParam();
  MenuFixture f;
  f.e.prefs().setInt(keys::CurrentLevel, c.level);
  f.e.prefs().setInt(keys::OpenLevels, c.openLevels);
  f.start();
  f.bar->setValue(0.99f);  // not past it yet
  f.e.step();
  EXPECT_EQ(f.e.activeSceneName(), "");
  f.bar->setValue(0.995f);
  f.e.stepFrames(3);
  EXPECT_EQ(f.e.activeSceneName(), c.scene);
  // The bar stays past the mark for three frames, yet the request must be made once.
  EXPECT_EQ(f.e.log().count(std::string("Loading ") + c.scene), 1);
  EXPECT_EQ(f.e.prefs().getInt(keys::CurrentLevel), c.played);
  // A stored level outside the table is said once and replaced by the highest open level.
  const bool outside = c.level < 0 || c.level > 29;
  EXPECT_EQ(f.e.log().count("MainMenuController: stored level " + std::to_string(c.level) +
                            " is outside 0 to 29; playing level " + std::to_string(c.played) +
                            ", the highest open one"),
            outside ? 1 : 0);
}

// An outside level is replaced by OpenLevels limited to 0 to 29. Stored 30 with 30 open becomes
// 29, and 29 % 4 = 1 is the Train Map; 1000 with 7 open becomes 7, and 7 % 4 = 3 is the Industrial
// Map; -4 open becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreen,
                         testing::Values(LoadCase{0, 0, "Hospital Map", 0}, LoadCase{1, 5, "Train Map", 1},
                                         LoadCase{14, 20, "City Night", 14},
                                         LoadCase{27, 27, "Industrial Map", 27},
                                         LoadCase{-1, 0, "Hospital Map", 0},       // a fresh player
                                         LoadCase{30, 30, "Train Map", 29},        // the campaign done
                                         LoadCase{1000, 7, "Industrial Map", 7},   // damaged
                                         LoadCase{INT_MIN, -4, "Hospital Map", 0}  // both damaged
                                         ));

TEST(LoadingBarAnimation, FillsOnUnscaledTimeOnlyWhileTheParameterIsSet) {
  Engine e;
  auto& o = inactiveObject(e, "Bar");
  auto* slider = o.addComponent<Slider>();
  auto* anim = o.addComponent<Animator>();
  o.addComponent<LoadingBarAnimation>()->duration = 2.0f;
  o.setActive(true);
  e.setTimeScale(0.0f);  // a level left frozen
  e.stepSeconds(0.5);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  anim->SetBool("IsLoading", true);
  // One of the two seconds gives half the bar. The tolerance of 0.02 equals 0.04 s, a little over
  // two frames.
  e.stepFrames(60);  // one second of unscaled time
  EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
  // Ninety more frames make 2.5 s in all, past the duration, and the value must stop at 1.
  e.stepFrames(90);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace ql::test
