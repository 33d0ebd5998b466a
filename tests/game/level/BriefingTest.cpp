/*
 * Steps a level scene through its opening briefing by running engine time and calling the continue
 * handler directly. Texts type themselves out letter by letter and then reveal a button; the first
 * two presses swap one text for the next, and the third brings back the HUD and raises levelstart,
 * which the director clears on its next step.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"

namespace ql::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

LevelOptions briefingLevel(int level, const char* director = "") {
  LevelOptions o;
  o.level = level;
  o.briefing = true;
  o.director = director;
  return o;
}

TEST(Briefing, OnlyLevelZeroHidesTheHudForTheBriefing) {
  for (int level : {0, 1, 4, 29}) {
    LevelScene s(briefingLevel(level));
    // Every case asks for a briefing, so the level number alone decides whether it shows.
    const bool briefing = level == 0;
    EXPECT_EQ(s.objective->activeSelf(), briefing) << level;
    for (GameObject* o : {s.controls, s.sounds, s.ammo, s.shadowAmmo})
      EXPECT_EQ(o->activeSelf(), !briefing) << level;
    s.e.stepSeconds(5);
    EXPECT_FALSE(s.briefing->levelstart) << level;
  }
}

TEST(Briefing, ATwelveLetterTextShowsItsButtonTwelveLettersAndOneSecondAfterActivation) {
  LevelScene s(briefingLevel(0));
  Text* out = s.typers[0]->taskDescription.get();
  ASSERT_EQ(s.typers[0]->task.size(), 12u);
  s.e.stepFrames(3);  // one wait of 0.05 s
  EXPECT_EQ(out->text, "M");
  // Twelve letters at 0.05 s take 0.60 s; the three frames already stepped used 0.05 s of that.
  s.e.stepSeconds(12 * 0.05 - 3 * kFrame);
  EXPECT_EQ(out->text, "Mission 1 go");
  // Stops just short of the second so the button is still hidden; the three frames after it cross
  // the mark.
  s.e.stepSeconds(1.0 - 2 * kFrame);
  EXPECT_FALSE(s.nextButton->activeSelf());
  s.e.stepFrames(3);
  EXPECT_TRUE(s.nextButton->activeSelf());
}

TEST(Briefing, TypingStandsStillWhileTheGameIsPaused) {
  LevelScene s(briefingLevel(0));
  // Six frames are 0.1 s, so the pause falls in the middle of the text and not after its end.
  s.e.stepFrames(6);
  const std::string typed = s.typers[0]->taskDescription->text;
  s.e.setTimeScale(0);
  s.e.stepFrames(300);
  EXPECT_EQ(s.typers[0]->taskDescription->text, typed);
}

TEST(Briefing, ThreePressesStepThroughTheTextsAndAFourthChangesNothing) {
  LevelScene s(briefingLevel(0, "HospitalSceneManager"));
  s.e.stepSeconds(2);
  EXPECT_TRUE(s.nextButton->activeSelf());

  s.briefing->CutScene_end();
  EXPECT_FALSE(s.task[0]->activeSelf());
  EXPECT_FALSE(s.nextButton->activeSelf());
  EXPECT_TRUE(s.task[1]->activeSelf());
  s.e.stepSeconds(2);
  EXPECT_EQ(s.typers[1]->taskDescription->text, "Mission 2 go");
  EXPECT_TRUE(s.nextButton->activeSelf());

  s.briefing->CutScene_end();
  EXPECT_FALSE(s.task[1]->activeSelf());
  EXPECT_TRUE(s.task[2]->activeSelf());
  s.e.stepSeconds(2);
  EXPECT_TRUE(spawnJournal().empty()) << "nothing spawns before the briefing ends";

  s.briefing->CutScene_end();
  EXPECT_FALSE(s.objective->activeSelf());
  for (GameObject* o : {s.controls, s.sounds, s.ammo, s.shadowAmmo}) EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(s.briefing->levelstart);
  s.e.step();
  EXPECT_FALSE(s.briefing->levelstart) << "the hospital director takes the start";
  EXPECT_TRUE(s.logged("Level 1"));
  s.e.stepFrames(3);
  EXPECT_FALSE(spawnJournal().empty());

  // The fourth press: nothing moves.
  s.objective->setActive(true);
  // The objective was switched on by hand, so a press that ran the ending again would be caught
  // hiding it. The press is still counted, hence 4.
  s.briefing->CutScene_end();
  EXPECT_TRUE(s.objective->activeSelf());
  EXPECT_FALSE(s.briefing->levelstart);
  EXPECT_EQ(s.briefing->counter, 4);
}

TEST(Briefing, AMismatchedDescriptionStillEndsInTheButton) {
  LevelScene s(briefingLevel(0));
  s.task[0]->setActive(false);
  s.typers[0]->taskDescription->text = "stale";  // a set-up error: should start empty
  s.typers[0]->charIndex = 0;
  s.task[0]->setActive(true);
  s.e.stepSeconds(3);
  EXPECT_TRUE(s.nextButton->activeSelf());
}

}  // namespace
}  // namespace ql::test
