/*
 * Drives the shipped main menu with simulated finger taps and checks what they leave behind:
 * active panels, stored preferences, log lines, shown ads and opened addresses. RealMenu owns an
 * engine with an ads service; a test writes its preferences first, calls load(), then mixes
 * press() with pump(), since some reactions need a frame or more. Preferences outlive load(), so a
 * second call on the same RealMenu stands for the next visit to the menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "MenuFixture.h"
#include "game/FingerTap.h"
#include "game/menus/LevelSlection.h"
#include "game/menus/SettingManager.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/l10n/LanguageService.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ql::test {

// The shipped main menu over the shipped assets. The map scenes are not part of the assets yet,
// so a load shows as the menu's request and the engine's message about the missing file.
struct RealMenu {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};

  RealMenu() { e.setService(std::make_shared<AdsSdk>(instantAds())); }
  void load() {
    // A fatal assertion in a helper returns from load() alone; the calling test runs on, so a
    // failed load is followed by further failures there.
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("MM", &error)) << error;
    pump(e, 4);
  }
  // Finds hidden objects too, so closed panels can be checked; a path that matches nothing gives
  // null.
  GameObject* obj(const char* path) { return e.findIncludingInactive(path); }
  // Looks among active objects only, unlike obj(), so it returns false for a hidden or missing
  // button as well as for one that refuses the tap. True means the tap was taken; effects that
  // need a frame still wait for pump().
  bool press(const std::string& path) {
    GameObject* o = e.find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && fingerTap(*o);
  }
  std::string text(const char* path) {
    GameObject* o = obj(path);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
};

TEST(MMScene, LoadsWithEveryScreenPlaceholderAndNoMessages) {
  RealMenu m;
  m.load();
  for (const char* screen :
       {"Canvas/ArsenalScreen", "Canvas/StoreScreen", "Canvas/SpinScreen", "Canvas/QuestScreen"}) {
    ASSERT_NE(m.obj(screen), nullptr) << screen;
    EXPECT_FALSE(m.obj(screen)->activeSelf()) << screen;
  }
  // A load can succeed and still log problems, so each captured line is searched for words that
  // point to language, link or text trouble.
  for (const std::string& line : m.e.log().captured()) {
    EXPECT_EQ(line.find("l10n"), std::string::npos) << line;
    EXPECT_EQ(line.find("links.json"), std::string::npos) << line;
    EXPECT_EQ(line.find("LocalizedText"), std::string::npos) << line;
  }
  EXPECT_EQ(m.text("Canvas/MainPanel/Play/Label"), "PLAY");
  EXPECT_EQ(m.obj("Canvas/LevelSelection")->getComponent<LevelSlection>()->Levels.size(), 30u);
}

TEST(MMScene, EveryTextKeyOfTheMenuIsInEveryLanguage) {
  RealMenu m;
  m.load();
  std::set<std::string> keys;
  // The true argument takes in inactive objects, because closed panels hold texts as well; the set
  // folds keys that several widgets share.
  for (LocalizedText* t : m.e.findObjectsOfType<LocalizedText>(true)) keys.insert(t->key);
  // Guards the loops below, which would pass without checking anything if no keys were found.
  ASSERT_GT(keys.size(), 30u);
  for (const char* code : {"en", "es", "fr", "ru"}) {
    std::ifstream in(std::string(QL_SOURCE_DIR "/assets/lang/") + code + ".json");
    // With exceptions off, a missing or malformed file yields a discarded value, which the
    // assertion turns into a failure naming the language.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << code;
    std::set<std::string> have;
    for (const auto& item : doc["texts"].items()) have.insert(item.key());
    for (const std::string& k : keys) EXPECT_TRUE(have.count(k)) << code << " lacks " << k;
  }
}

TEST(MMScene, FirstRunPlayGrantsShowsTheSplashOnceAndLoadsTheHospital) {
  RealMenu m;
  m.load();
  EXPECT_EQ(m.e.prefs().getInt(keys::Healthkit), 2);
  EXPECT_EQ(m.e.prefs().getInt(keys::Grenade), 2);
  EXPECT_TRUE(m.obj("Canvas/LanguagePanel")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/LanguagePanel/Ok"));
  pump(m.e);
  EXPECT_FALSE(m.obj("Canvas/LanguagePanel")->activeSelf());

  AdsSdk* sdk = m.e.service<AdsSdk>();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Play"));
  ASSERT_TRUE(sdk->screen().fullScreen);
  EXPECT_EQ(sdk->screen().fullScreen->kind, AdKind::Interstitial);
  EXPECT_TRUE(m.obj("Canvas/LoadingPanel")->activeSelf());
  sdk->closeShownAd(false);

  // The bar fills in 2.5 s; the map is asked for once it passes 0.99.
  pump(m.e, 140);
  // The mark lies at 0.99 of 2.5 s, or 2.475 s. At 60 frames a second, 140 frames fall short at
  // about 2.33 s, and 170 are past it at about 2.83 s.
  EXPECT_EQ(m.e.log().count("Loading Hospital Map"), 0);
  pump(m.e, 30);
  EXPECT_EQ(m.e.log().count("Loading Hospital Map"), 1);
  EXPECT_EQ(m.e.activeSceneName(), "Hospital Map");

  // Back in the menu in the same run (the ads manager survived): no second splash.
  m.load();
  EXPECT_EQ(m.e.prefs().getInt(keys::Healthkit), 2);
  EXPECT_FALSE(m.obj("Canvas/LanguagePanel")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/MainPanel/Play"));
  EXPECT_FALSE(sdk->screen().fullScreen);
}

TEST(MMScene, TheLevelSelectionOpensTheStoredLevelsAndLoadsTheChosenMap) {
  RealMenu m;
  m.e.prefs().setInt(keys::FirstTime, 1);  // past the first start's language panel
  m.e.prefs().setInt(keys::OpenLevels, 5);
  m.load();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Levels"));
  pump(m.e);
  EXPECT_FALSE(m.obj("Canvas/MainPanel")->activeSelf());
  EXPECT_FALSE(m.press("Canvas/LevelSelection/Grid/Level7"));  // level 6: closed
  ASSERT_TRUE(m.press("Canvas/LevelSelection/Grid/Level6"));
  // Cards count from one and stored levels from zero, so Level6 stores 5, and 5 % 4 = 1 selects
  // the Train Map.
  EXPECT_EQ(m.e.prefs().getInt(keys::CurrentLevel), 5);
  EXPECT_EQ(m.e.log().count("CurrentLevel:   6"), 1);
  pump(m.e);
  EXPECT_EQ(m.e.activeSceneName(), "Train Map");

  m.load();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Levels"));
  pump(m.e);
  ASSERT_TRUE(m.press("Canvas/LevelSelection/Back"));
  pump(m.e);
  EXPECT_TRUE(m.obj("Canvas/MainPanel")->activeSelf());
}

TEST(MMScene, TheSettingsPanelStoresEveryChoiceAndSwitchesTheLanguage) {
  RealMenu m;
  m.e.prefs().setInt(keys::FirstTime, 1);  // past the first start's language panel
  m.load();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Settings"));
  pump(m.e);
  EXPECT_TRUE(m.obj("Canvas/SettingsPanel")->activeSelf());
  EXPECT_FLOAT_EQ(m.e.prefs().getFloat(keys::Senstivity), 3.0f);

  ASSERT_TRUE(m.press("Canvas/SettingsPanel/MusicOff"));
  // The stored flag means muted: pressing MusicOff writes 1 and brings up the MusicOn face. Sound
  // uses the same values, and its 1 also reaches the running mix without a pumped frame.
  EXPECT_EQ(m.e.prefs().getInt(keys::Music), 1);
  EXPECT_TRUE(m.obj("Canvas/SettingsPanel/MusicOn")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/SettingsPanel/SoundOff"));
  EXPECT_EQ(m.e.prefs().getInt(keys::Sound), 1);
  EXPECT_TRUE(installAudioServices(m.e).mix().effectsMuted);
  ASSERT_TRUE(m.press("Canvas/SettingsPanel/High"));
  EXPECT_EQ(m.e.prefs().getInt(keys::Graphics), 2);
  EXPECT_TRUE(m.obj("Canvas/SettingsPanel/High/Mark")->activeSelf());
  EXPECT_FALSE(m.obj("Canvas/SettingsPanel/Low/Mark")->activeSelf());

  // The value is set on the slider directly, without a finger, and must be stored within the two
  // pumped frames.
  m.obj("Canvas/SettingsPanel/Sensitivity")->getComponent<Slider>()->setValue(4.0f);
  pump(m.e, 2);
  EXPECT_FLOAT_EQ(m.e.prefs().getFloat(keys::Senstivity), 4.0f);
  EXPECT_GE(m.e.prefs().getInt(keys::FirstSensetivtity), 1);

  ASSERT_TRUE(m.press("Canvas/SettingsPanel/Language/Lang_ru"));
  pump(m.e);
  EXPECT_EQ(m.text("Canvas/SettingsPanel/Title"), "НАСТРОЙКИ");
  EXPECT_EQ(m.text("Canvas/MainPanel/Play/Label"), "ИГРАТЬ");  // hidden widgets follow too
  EXPECT_TRUE(m.obj("Canvas/SettingsPanel/Language/Lang_ru/Mark")->activeSelf());
  EXPECT_FALSE(m.obj("Canvas/SettingsPanel/Language/Lang_en/Mark")->activeSelf());

  ASSERT_TRUE(m.press("Canvas/SettingsPanel/Back"));
  EXPECT_FALSE(m.obj("Canvas/SettingsPanel")->activeSelf());

  // The next start of the menu keeps the language and the stored sensitivity.
  m.load();
  EXPECT_EQ(m.text("Canvas/MainPanel/Play/Label"), "ИГРАТЬ");
  ASSERT_TRUE(m.press("Canvas/MainPanel/Settings"));
  pump(m.e);
  EXPECT_FLOAT_EQ(m.obj("Canvas/SettingsPanel/Sensitivity")->getComponent<Slider>()->value(), 4.0f);
}

TEST(MMScene, AutoFireFollowsTheDeviceUntilChosenAndScreenShakeStartsOn) {
  // A stored 0 or 1 wins over the device; nothing stored, or a value such as 7, falls back to
  // whether a touch screen is present.
  struct Case {
    const char* name;
    bool touchScreen;
    int storedAutoFire;  // -1: nothing stored
    bool autoFireShownOn;
  } cases[] = {
      {"a phone with nothing stored", true, -1, true},
      {"a desktop with nothing stored", false, -1, false},
      {"a phone where it was turned off", true, 0, false},
      {"a desktop where it was turned on", false, 1, true},
      {"a damaged value follows the device", false, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealMenu m;
    m.e.prefs().setInt(keys::FirstTime, 1);
    if (c.storedAutoFire >= 0) m.e.prefs().setInt(keys::AutoFire, c.storedAutoFire);
    // Reported before the load, so the device is known by the time the settings panel opens.
    if (c.touchScreen) InputFrame::of(m.e).touch().touchScreenPresent();
    m.load();
    ASSERT_TRUE(m.press("Canvas/MainPanel/Settings"));
    pump(m.e);
    // The "off" face (the one that turns it off) shows while the switch is on.
    EXPECT_EQ(m.obj("Canvas/SettingsPanel/AutoFireOff")->activeSelf(), c.autoFireShownOn);
    EXPECT_EQ(m.obj("Canvas/SettingsPanel/AutoFireOn")->activeSelf(), !c.autoFireShownOn);
    EXPECT_TRUE(m.obj("Canvas/SettingsPanel/ScreenShakeOff")->activeSelf());
    // The default of -1 tells an absent key from a stored 0. The damaged 7 must survive as well,
    // since showing the panel is not a choice.
    EXPECT_EQ(m.e.prefs().getInt(keys::AutoFire, -1), c.storedAutoFire) << "opening the panel stores nothing";

    // Only the visible face can be pressed. On a phone with nothing stored that is AutoFireOff,
    // which stores 0 and then gives way to the other face.
    const char* flip =
        c.autoFireShownOn ? "Canvas/SettingsPanel/AutoFireOff" : "Canvas/SettingsPanel/AutoFireOn";
    ASSERT_TRUE(m.press(flip));
    EXPECT_EQ(m.e.prefs().getInt(keys::AutoFire, -1), c.autoFireShownOn ? 0 : 1);
    EXPECT_EQ(m.obj("Canvas/SettingsPanel/AutoFireOff")->activeSelf(), !c.autoFireShownOn);
  }
  RealMenu m;
  m.e.prefs().setInt(keys::FirstTime, 1);
  m.load();
  ASSERT_TRUE(m.press("Canvas/MainPanel/Settings"));
  pump(m.e);
  ASSERT_TRUE(m.press("Canvas/SettingsPanel/ScreenShakeOff"));
  EXPECT_EQ(m.e.prefs().getInt(keys::ScreenShake, -1), 0);
  ASSERT_TRUE(m.press("Canvas/SettingsPanel/ScreenShakeOn"));
  EXPECT_EQ(m.e.prefs().getInt(keys::ScreenShake, -1), 1);
  // The captions come from the language tables.
  ASSERT_TRUE(m.press("Canvas/SettingsPanel/Language/Lang_fr"));
  pump(m.e);
  EXPECT_EQ(m.text("Canvas/SettingsPanel/AutoFireLabel"), "TIR AUTOMATIQUE");
}

// Ties two definitions together: the slider's bounds come with the scene, the look's from
// constants in TouchInput. Changing one without the other would let the slider offer values the
// look does not use, or hide some that it accepts.
TEST(MMScene, TheSensitivitySliderSpansTheRangeTheLookKeepsTo) {
  RealMenu m;
  m.load();
  const Slider* s = m.obj("Canvas/SettingsPanel/Sensitivity")->getComponent<Slider>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->minValue, 1.0f);
  EXPECT_EQ(s->maxValue, 5.0f);
  // What the look reads from the store is kept to the same range.
  EXPECT_EQ(TouchInput::kMinSensitivity, s->minValue);
  EXPECT_EQ(TouchInput::kMaxSensitivity, s->maxValue);
}

TEST(MMScene, MenuButtonsReachTheirScreensAndTheExitConfirmation) {
  RealMenu m;
  m.e.prefs().setInt(keys::FirstTime, 1);  // past the first start's language panel
  m.load();
  struct Case {
    const char* button;
    const char* screen;
  };
  for (Case c : {Case{"Arsenal", "Canvas/ArsenalScreen"}, Case{"Store", "Canvas/StoreScreen"},
                 Case{"Spin", "Canvas/SpinScreen"}, Case{"Quests", "Canvas/QuestScreen"}}) {
    ASSERT_TRUE(m.press(std::string("Canvas/MainPanel/") + c.button)) << c.button;
    pump(m.e);
    EXPECT_TRUE(m.obj(c.screen)->activeSelf()) << c.button;
    EXPECT_FALSE(m.obj("Canvas/MainPanel")->activeSelf()) << c.button;
    // Deactivating the screen is all that a way back has to do; the main panel returns by the next
    // pump without being told.
    m.obj(c.screen)->setActive(false);  // the screen's own way back
    pump(m.e);
    EXPECT_TRUE(m.obj("Canvas/MainPanel")->activeSelf()) << c.button;
  }

  ASSERT_TRUE(m.press("Canvas/MainPanel/WatchVideo"));
  EXPECT_FALSE(m.obj("Canvas/MainPanel")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/WatchVideoPanel/Watch"));  // the wallet's video button
  auto shown = m.e.service<AdsSdk>()->screen().fullScreen;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, AdKind::Rewarded);
  // True closes the ad as earned, where the splash test passes false; the congratulation is then
  // up after the pumped frames.
  m.e.service<AdsSdk>()->closeShownAd(true);
  pump(m.e, 2);
  EXPECT_TRUE(m.obj("Canvas/Congratulation")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/Congratulation/Ok"));
  EXPECT_FALSE(m.obj("Canvas/Congratulation")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/WatchVideoPanel/Back"));
  EXPECT_TRUE(m.obj("Canvas/MainPanel")->activeSelf());

  ASSERT_TRUE(m.press("Canvas/MainPanel/PrivacyPolicy"));
  ASSERT_EQ(m.e.app().openedURLs().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // address begins with the https scheme.
  EXPECT_EQ(m.e.app().openedURLs()[0].rfind("https://", 0), 0u);

  // Last: a confirmed exit leaves its panel up until the program ends.
  ASSERT_TRUE(m.press("Canvas/MainPanel/Exit"));
  ASSERT_TRUE(m.press("Canvas/ExitPanel/No"));
  EXPECT_FALSE(m.obj("Canvas/ExitPanel")->activeSelf());
  ASSERT_TRUE(m.press("Canvas/MainPanel/Exit"));
  ASSERT_TRUE(m.press("Canvas/ExitPanel/Yes"));
  EXPECT_TRUE(m.e.app().quitRequested());
}

}  // namespace ql::test
