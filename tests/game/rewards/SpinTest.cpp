/*
 * Checks the spin reel in three settings: a bare `Spiner` over a prototype built in code, the
 * SpinScreen template with its button, slider and stored counter, and the JSON reward table. The
 * bare rig ends a spin by calling the completion method directly, so many reels can be examined
 * without waiting for motion. The screen tests press the real button and step the clock until the
 * reel finishes by itself. Reel and screen cases build a new engine each time, so counters, logs
 * and balances start fresh.
 */
#include <gtest/gtest.h>

#include <set>

#include "RewardScreens.h"
#include "game/rewards/SpinReelMotion.h"
#include "game/rewards/SpinRewardsFile.h"
#include "game/rewards/Spiner.h"
#include "platform/ui/Slider.h"

namespace ql::test {
namespace {

// Row i carries the name "e" plus i, so a name read back from a cell tells which row was drawn:
// tableOf(2) can only yield e0 and e1.
std::vector<spinRewardsData> tableOf(int n) {
  std::vector<spinRewardsData> t;
  for (int i = 0; i < n; ++i)
    t.push_back({"id" + std::to_string(i), "icon" + std::to_string(i), "e" + std::to_string(i), i});
  return t;
}

// A spinner over a bare reel of `cells` cells (an image with a name text each) and a given table.
struct SpinRig {
  // Owns the rig's objects; `spiner` is a plain pointer into it and is usable only while the rig
  // lives.
  Engine e;
  Spiner* spiner = nullptr;

  SpinRig(int cells, std::vector<spinRewardsData> table) {
    GameObject& proto = e.createObject("ReelPrototype");
    proto.setActive(false);
    proto.addComponent<Animator>();
    for (int i = 0; i < cells; ++i) {
      GameObject& c = e.createObject("Cell" + std::to_string(i), &proto);
      c.addComponent<Image>();
      e.createObject("Name", &c).addComponent<Text>();
    }
    GameObject& s = e.createObject("Spinner");
    // The spinner stays inactive until its fields are set, because activation already acts on
    // `rewardsFile`: the missing-file test below sees the message without stepping a frame.
    s.setActive(false);
    spiner = s.addComponent<Spiner>();
    // Cleared so the reel draws from the table passed in, not from one read off disk.
    spiner->rewardsFile.clear();
    spiner->_spinRewardsData = std::move(table);
    spiner->spinnerItem = Ref<GameObject>(&proto);
    s.setActive(true);
    e.step();  // Start builds the first reel
  }

  // A destroyed cell comes back as "<gone>", so a stale list fails a comparison instead of
  // crashing the test.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& t : spiner->spiningImagesText) out.push_back(t ? t->text : "<gone>");
    return out;
  }
  // Ends the spin without any motion. The extra frame matters: callers expect the old reel to be
  // destroyed and the new one filled when this returns.
  void finishSpin() {
    spiner->SpinCopmleted();
    e.step();
  }
};

struct DrawCase {
  int tableSize;
  std::set<std::string> drawable;
};

TEST(SpinReel, DrawsEveryEntryExceptTheTablesLast) {
  const DrawCase cases[] = {
      {1, {"e0"}},  // a single entry is always drawn
      {2, {"e0"}},
      {6, {"e0", "e1", "e2", "e3", "e4"}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE("table of " + std::to_string(c.tableSize));
    SpinRig rig(10, tableOf(c.tableSize));
    std::set<std::string> seen;
    // The first reel gives 10 draws and the 39 after it 7 fresh ones each, since three cells are
    // carried over: 283 in all. With so many, a drawable entry is very unlikely to be missed by
    // chance.
    for (int reel = 0; reel < 40; ++reel) {
      for (auto& n : rig.names()) seen.insert(n);
      rig.finishSpin();
    }
    // Equality works both ways: for six rows, e5 turning up fails, and so does e4 never appearing.
    EXPECT_EQ(seen, c.drawable);
  }
}

struct CarryCase {
  int cells;
  int spins;
};

TEST(SpinReel, ANewReelStartsWithTheLastThreeCellsOfTheFinishedOne) {
  // With 10 cells, new cells 0 to 2 must match old cells 7 to 9. Reels of 3 and 2 cells are
  // carried over whole, which checks the lower bound of the copy.
  const CarryCase cases[] = {{10, 5}, {6, 5}, {3, 1}, {2, 1}};
  for (const CarryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells");
    // Forty rows make it unlikely that freshly drawn cells match the old ones by luck.
    SpinRig rig(c.cells, tableOf(40));
    const int carried = std::min(3, c.cells);
    for (int s = 0; s < c.spins; ++s) {
      std::vector<std::string> before = rig.names();
      // A `Ref` turns false once its object is destroyed, which a raw pointer could not show.
      Ref<GameObject> oldReel = rig.spiner->spingobj;
      rig.finishSpin();
      std::vector<std::string> after = rig.names();
      ASSERT_EQ(after.size(), static_cast<size_t>(c.cells));
      for (int k = 0; k < carried; ++k) EXPECT_EQ(after[k], before[c.cells - carried + k]) << "cell " << k;
      EXPECT_FALSE(oldReel) << "the finished reel is destroyed";
      ASSERT_TRUE(rig.spiner->spingobj);
      // One child means finished reels do not pile up under the spinner.
      EXPECT_EQ(rig.spiner->gameObject().transform().childCount(), 1);
    }
  }
}

TEST(SpinReel, AnEmptyTableLeavesTheReelBlankAndSaysSoOnce) {
  SpinRig rig(10, {});
  // Builds a second blank reel, so the count of 1 below proves the message is not repeated for
  // each reel.
  rig.finishSpin();
  for (auto& n : rig.names()) EXPECT_EQ(n, "");
  EXPECT_EQ(rig.e.log().count("Spiner: the reward table is empty; the reel stays blank"), 1);
}

// ---- the spin screen template

struct CountCase {
  int stored;
  float sliderAtStart;
  int storedAfterSpin;
  float sliderAfterSpin;
};

TEST(SpinScreen, CountsEverySpinInTheStoreAndTheSliderClampsIt) {
  const CountCase cases[] = {
      {0, 0, 1, 1}, {7, 7, 8, 8}, {60, 50, 61, 50},  // the screen's slider runs to 50; the count goes on
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    RewardScene s;
    // A stored 0 is left unwritten, so that case also covers a player who has never spun.
    if (c.stored) s.e.prefs().setInt(keys::SpinCounter, c.stored);
    GameObject* screen = s.openAndStart("SpinScreen");
    ASSERT_TRUE(screen);
    auto* slider = RewardScene::comp<Slider>(*screen, "SpinCount");
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->value(), c.sliderAtStart);
    ASSERT_TRUE(RewardScene::press(*screen, "SpinButton"));
    // Read right after the press, with no time stepped here: the spin is counted when it begins,
    // not when it ends.
    EXPECT_EQ(s.e.prefs().getInt(keys::SpinCounter), c.storedAfterSpin);
    EXPECT_FLOAT_EQ(slider->value(), c.sliderAfterSpin);
    EXPECT_EQ(s.coins(), 0);  // a spin credits nothing
    EXPECT_EQ(s.gold(), 0);
  }
}

TEST(SpinScreen, TheButtonStaysLockedUntilTheSpinEndsThenANewReelTakesOver) {
  RewardScene s;
  GameObject* screen = s.openAndStart("SpinScreen");
  ASSERT_TRUE(screen);
  auto* spiner = RewardScene::comp<Spiner>(*screen, "ReelWindow");
  auto* button = RewardScene::comp<Button>(*screen, "SpinButton");
  ASSERT_TRUE(spiner && button && spiner->spingobj);
  ASSERT_EQ(spiner->spiningImagesSprites.size(), 10u);
  EXPECT_NE(spiner->spiningImagesText[0]->text, "");
  Ref<GameObject> firstReel = spiner->spingobj;
  // Belongs to the first reel and dies with it, so it is read only while that reel still spins.
  auto* motion = firstReel->getComponent<SpinReelMotion>();
  ASSERT_TRUE(motion);

  ASSERT_TRUE(RewardScene::press(*screen, "SpinButton"));
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(RewardScene::press(*screen, "SpinButton"));  // a locked button ignores the tap
  EXPECT_EQ(s.e.prefs().getInt(keys::SpinCounter), 1);

  // Halfway through: the strip has moved left but by less than seven cells. With a cell width of
  // 100, x would lie between -700 and 0.
  s.e.stepSeconds(1.5);
  EXPECT_TRUE(motion->spinning());
  float x = motion->strip->anchoredPosition.x;
  EXPECT_LT(x, 0.0f);
  EXPECT_GT(x, -7 * motion->cellWidth);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(s.e.log().count("Spin Completed Successfully"), 0);

  // Brings the total to 3.1 s, past the end of the spin.
  s.e.stepSeconds(1.6);
  EXPECT_EQ(s.e.log().count("Spin Completed Successfully"), 1);
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(firstReel);
  ASSERT_TRUE(spiner->spingobj);
  EXPECT_TRUE(spiner->spingobj->activeInHierarchy());

  // The new reel waits for the next press.
  s.e.stepSeconds(4.0);
  // Four seconds outlast a whole spin, so a reel that started by itself would have logged a second
  // completion.
  EXPECT_EQ(s.e.log().count("Spin Completed Successfully"), 1);
  ASSERT_TRUE(RewardScene::press(*screen, "SpinButton"));
  EXPECT_EQ(s.e.prefs().getInt(keys::SpinCounter), 2);
}

TEST(SpinScreen, ASpinFinishesEvenWhileGameTimeIsFrozen) {
  RewardScene s;
  GameObject* screen = s.openAndStart("SpinScreen");
  ASSERT_TRUE(screen);
  // Frozen only after the screen has started, so the press and the spin are what run at scale
  // zero.
  s.e.setTimeScale(0.0f);
  ASSERT_TRUE(RewardScene::press(*screen, "SpinButton"));
  s.e.stepFrames(200);  // 3.3 s of real time
  EXPECT_EQ(s.e.log().count("Spin Completed Successfully"), 1);
  EXPECT_TRUE(RewardScene::comp<Button>(*screen, "SpinButton")->interactable);
}

// ---- the reward table file

struct FileCase {
  const char* name;
  const char* json;
  const char* error;  // a fragment of the message; nullptr: loads
};

TEST(SpinRewardsFile, ChecksEveryEntryAndNamesTheFirstFault) {
  const FileCase cases[] = {
      {"good", R"({"rewards":[{"RewardID":"a","RewardIcon":"i","RewardName":"A","rewardValue":5}]})",
       nullptr},
      {"not json", R"({"rewards":[)", "not valid JSON"},
      {"no list", R"({"reward":[]})", "a reward table is"},
      {"extra key", R"({"rewards":[],"x":1})", "unknown key \"x\""},
      {"empty", R"({"rewards":[]})", "empty"},
      {"entry not object", R"({"rewards":[3]})", "rewards[0]: expected an object"},
      {"missing name", R"({"rewards":[{"RewardID":"a","RewardIcon":"i","rewardValue":5}]})",
       "rewards[0], field \"RewardName\""},
      {"misspelt", R"({"rewards":[{"RewardID":"a","RewardIcon":"i","RewardName":"A","rewardvalue":5}]})",
       "unknown key \"rewardvalue\""},
      {"value text", R"({"rewards":[{"RewardID":"a","RewardIcon":"i","RewardName":"A","rewardValue":"5"}]})",
       "rewardValue"},
      {"value too big",
       R"({"rewards":[{"RewardID":"a","RewardIcon":"i","RewardName":"A","rewardValue":3000000000}]})",
       "within 32 bits"},
      {"value fraction",
       R"({"rewards":[{"RewardID":"a","RewardIcon":"i","RewardName":"A","rewardValue":1.5}]})",
       "rewardValue"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The misspelt case has an unknown key and also lacks `rewardValue`; the unknown key is the
    // one reported. 3000000000 is above the 32-bit maximum of 2147483647 and must be refused, not
    // wrapped.
    SpinRewardsLoad r = parseSpinRewards(c.json, "test.json");
    if (!c.error) {
      EXPECT_EQ(r.error, "");
      ASSERT_EQ(r.rewards.size(), 1u);
      EXPECT_EQ(r.rewards[0].RewardName, "A");
      EXPECT_EQ(r.rewards[0].rewardValue, 5);
    } else {
      // A faulty table yields no rows at all, and its message carries the file name given to the
      // parser.
      EXPECT_TRUE(r.rewards.empty());
      EXPECT_NE(r.error.find("test.json: "), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
}

TEST(SpinRewardsFile, TheGamesTableLoads) {
  SpinRewardsLoad r = loadSpinRewards(QL_SOURCE_DIR "/assets/config/spin_rewards.json");
  EXPECT_EQ(r.error, "");
  // A lower bound lets the table grow. As the last row is not drawn, four rows leave three that
  // can appear.
  EXPECT_GE(r.rewards.size(), 4u);
}

TEST(SpinRewardsFile, AMissingFileIsOneMessageAndTheSceneTableStays) {
  Engine e;
  GameObject& s = e.createObject("Spinner");
  s.setActive(false);
  auto* spiner = s.addComponent<Spiner>();
  spiner->rewardsFile = "config/no_such_table.json";
  spiner->_spinRewardsData = tableOf(3);
  s.setActive(true);
  // The failed load must leave the three rows set beforehand untouched.
  EXPECT_EQ(spiner->_spinRewardsData.size(), 3u);
  auto lines = e.log().captured();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("no_such_table.json: cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace ql::test
