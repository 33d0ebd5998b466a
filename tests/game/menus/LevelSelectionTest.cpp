/*
 * Checks how a level number maps to its scene, then the level selection, first with buttons made
 * by hand and then in the shipped menu. Levels count from zero in storage and from one on cards
 * and in the log. Preferences are written before the screen starts, because it reads OpenLevels as
 * it comes up; a choice then goes to CurrentLevel, to the log and, for levels 0 to 29, to a scene
 * load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "game/FingerTap.h"
#include "game/menus/LevelScenes.h"
#include "game/menus/LevelSlection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ql::test {

TEST(LevelScenes, EveryNumberFromMinusOneTo30) {
  const char* maps[4] = {"Hospital Map", "Train Map", "City Night", "Industrial Map"};
  for (int level = -1; level <= 30; ++level) {
    // The range test comes first because a negative remainder in C++ would index before the array.
    // Inside the range the four maps repeat, so level 14 gives 14 % 4 = 2, City Night.
    const std::string want = (level < 0 || level > 29) ? "" : maps[level % 4];
    EXPECT_EQ(levelSceneName(level), want) << "level " << level;
  }
  EXPECT_EQ(levelSceneName(INT32_MIN), "");
  EXPECT_EQ(levelSceneName(INT32_MAX), "");
}

struct Selection {
  Engine e{menuTestConfig()};
  LevelSlection* screen = nullptr;
  std::vector<Button*> buttons;

  // The object is inactive while the list is filled, so the screen's start-up waits for start()
  // and sees the complete list and the stored preferences.
  explicit Selection(size_t count = 30) {
    GameObject& o = inactiveObject(e, "LevelSelection");
    screen = o.addComponent<LevelSlection>();
    for (size_t i = 0; i < count; ++i) {
      GameObject& b = e.createObject("Level" + std::to_string(i + 1), &o);
      buttons.push_back(b.addComponent<Button>());
      buttons.back()->interactable = false;  // as the scene sets them
      screen->Levels.emplace_back(&b);
    }
  }
  void start() {
    screen->gameObject().setActive(true);
    e.step();
  }
  int open() const {
    int n = 0;
    for (Button* b : buttons) n += b->interactable ? 1 : 0;
    return n;
  }
};

TEST(LevelSlection, OpensTheButtonsUpToOpenLevels) {
  struct Case {
    int openLevels;  // -1: never written
    int open;
  };
  // OpenLevels is the highest open index, so 5 opens 0 to 5, six buttons, and larger values stop
  // at the 30 buttons there are.
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{5, 6}, Case{29, 30}, Case{30, 30}, Case{INT32_MAX, 30}}) {
    Selection s;
    if (c.openLevels >= 0) s.e.prefs().setInt(keys::OpenLevels, c.openLevels);
    s.start();
    EXPECT_EQ(s.open(), c.open) << "OpenLevels " << c.openLevels;
    // The open ones are the first ones.
    for (int i = 0; i < c.open; ++i) EXPECT_TRUE(s.buttons[static_cast<size_t>(i)]->interactable);
  }
}

TEST(LevelSlection, AShortListAndAMissingButtonStopNothing) {
  Selection s(3);
  // Four entries now hold three buttons, and the empty second one must not end the walk.
  s.screen->Levels.insert(s.screen->Levels.begin() + 1, Ref<GameObject>());  // a hole
  s.e.prefs().setInt(keys::OpenLevels, 30);
  s.start();
  EXPECT_EQ(s.open(), 3);
}

struct SelectCase {
  int level;
  const char* logLine;
  const char* scene;  // "" when nothing loads
};

class SelectLevel : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectLevel, StoresLogsAndLoadsTheMap) {
  const SelectCase& c = GetParam();
  Selection s;
  s.start();
  s.screen->SelectLevel_fn(c.level);
  // The number is stored even when it has no map; in that case no scene loads on the next step.
  EXPECT_EQ(s.e.prefs().getInt(keys::CurrentLevel), c.level);
  EXPECT_EQ(s.e.log().count(c.logLine), 1);
  s.e.step();
  EXPECT_EQ(s.e.activeSceneName(), c.scene);
}

// The log shows level + 1, and the INT32_MAX row needs that sum made in a type wider than int.
INSTANTIATE_TEST_SUITE_P(Cases, SelectLevel,
                         testing::Values(SelectCase{12, "CurrentLevel:   13", "Hospital Map"},
                                         SelectCase{29, "CurrentLevel:   30", "Train Map"},
                                         SelectCase{27, "CurrentLevel:   28", "Industrial Map"},
                                         SelectCase{0, "CurrentLevel:   1", "Hospital Map"},
                                         SelectCase{30, "CurrentLevel:   31", ""},
                                         SelectCase{-1, "CurrentLevel:   0", ""},
                                         SelectCase{INT32_MAX, "CurrentLevel:   2147483648", ""}));

}  // namespace ql::test

namespace ql::test {

// The shipped level selection, opened with a finger as the player opens it.
TEST(LevelSlection, CardsShowTheirMapLockTheClosedLevelsAndMarkTheCurrentOne) {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};
  e.setService(std::make_shared<AdsSdk>(instantAds()));
  e.prefs().setInt(keys::FirstTime, 1);
  e.prefs().setInt(keys::OpenLevels, 5);
  e.prefs().setInt(keys::CurrentLevel, 3);
  std::string error;
  ASSERT_TRUE(e.loadSceneNow("MM", &error)) << error;
  pump(e, 3);
  ASSERT_TRUE(fingerTap(*e.find("Canvas/MainPanel/Levels")));
  pump(e, 2);
  const char* maps[4] = {"hospital", "train", "city", "industrial"};
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const std::string card = "Canvas/LevelSelection/Grid/Level" + std::to_string(i + 1);
    GameObject* picture = e.findIncludingInactive(card + "/Map");
    ASSERT_NE(picture, nullptr);
    const std::string sprite = picture->getComponent<Image>()->sprite;
    EXPECT_EQ(sprite, std::string("levels/") + maps[i % 4]) << "the map the level is played on";
    EXPECT_TRUE(std::filesystem::exists(QL_SOURCE_DIR "/assets/ui/" + sprite + ".png"));
    // With OpenLevels at 5, index 6 is the first to carry a lock.
    EXPECT_EQ(e.find(card + "/Lock") != nullptr, i > 5) << "locked from level 7 on";
    EXPECT_EQ(e.find(card + "/Current") != nullptr, i == 3) << "the stored level is marked";
  }
  EXPECT_FALSE(fingerTap(*e.find("Canvas/LevelSelection/Grid/Level7"))) << "a locked card takes no tap";
  // The picture and the caption over the card leave its taps to the button.
  ASSERT_TRUE(fingerTap(*e.find("Canvas/LevelSelection/Grid/Level5")));
  EXPECT_EQ(e.prefs().getInt(keys::CurrentLevel), 4);
}

}  // namespace ql::test
