/*
 * Runs the language service, and the widgets it fills, against a small set of language files, some
 * of them faulty. The service tests give it a log and a preference store in memory, then count
 * messages, because a fault must be reported once and not at each look-up. The scene tests use an
 * Engine whose assets folder is the test data; there a language change reaches the LocalizedText
 * widgets on the next step, while the picker's marks change at once.
 */
#include <gtest/gtest.h>

#include "TestLabel.h"
#include "platform/core/Engine.h"
#include "platform/l10n/LanguagePicker.h"
#include "platform/l10n/LanguageService.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/l10n/Vell_MultiLanguageTools.h"

namespace ql::test {

namespace {

// The test data: en and ru complete, es lacks "menu.exit", fr is bad JSON, de declares the wrong
// language, pt has no file.
struct Lang {
  Log log;
  // Shared by each service made from this Lang, so a second make() finds the choice the first one
  // stored, as after a restart. The services get plain pointers to the log and the store, so the
  // Lang has to be declared before them.
  std::unique_ptr<PrefsStore> prefs = std::make_unique<PrefsStore>(makeMemoryPrefsBackend());
  LanguageService make() { return LanguageService(QL_TEST_DATA_DIR "/lang", &log, prefs.get()); }
  int messages() const { return static_cast<int>(log.captured().size()); }
};

}  // namespace

// A language code to ask for and what must follow: the answer of setLanguage, the language then in
// use, the text of "menu.play" and what the log says.
struct Choice {
  const char* code;
  bool accepted;
  SystemLanguage inUse;
  const char* play;
  const char* message;  // part of the one message, or "" for none
};

class LanguageChoice : public testing::TestWithParam<Choice> {};

TEST_P(LanguageChoice, UsesTheLanguageOrFallsBackToEnglishWithOneMessage) {
  const Choice& c = GetParam();
  Lang l;
  LanguageService s = l.make();
  EXPECT_EQ(s.setLanguage(std::string_view(c.code)), c.accepted);
  EXPECT_EQ(s.language(), c.inUse);
  EXPECT_EQ(s.text("menu.play"), c.play);
  EXPECT_EQ(s.text("menu.play"), c.play);  // asking again says nothing more
  if (*c.message) {
    // Stops the test here if the log is empty, since the next line reads its first message.
    ASSERT_EQ(l.messages(), 1);
    EXPECT_NE(l.log.captured()[0].find(c.message), std::string::npos) << l.log.captured()[0];
  } else {
    EXPECT_EQ(l.messages(), 0);
  }
}

// The refusals differ in cause: fr does not parse, de parses but names another language, pt cannot
// be read and xx matches no language. All four end in English with a single message.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    testing::Values(Choice{"ru", true, SystemLanguage::Russian, "ИГРАТЬ", ""},
                    Choice{"en", true, SystemLanguage::English, "PLAY", ""},
                    Choice{"fr", false, SystemLanguage::English, "PLAY",
                           "fr.json: not valid JSON; using English"},
                    Choice{"de", false, SystemLanguage::English, "PLAY", "declares language \"fr\""},
                    Choice{"pt", false, SystemLanguage::English, "PLAY", "pt.json: cannot read"},
                    Choice{"xx", false, SystemLanguage::English, "PLAY", "no language has the code \"xx\""}));

TEST(LanguageService, AMissingKeyShowsTheKeyAndIsReportedOncePerKey) {
  Lang l;
  LanguageService s = l.make();
  EXPECT_EQ(s.text("menu.nothing"), "menu.nothing");
  EXPECT_EQ(s.text("menu.nothing"), "menu.nothing");
  EXPECT_EQ(s.text("menu.other"), "menu.other");
  // Three look-ups but two different keys, so two messages.
  EXPECT_EQ(l.messages(), 2);
  EXPECT_EQ(s.entry("menu.nothing").fontSize, 0);  // at the widget's own size
}

TEST(LanguageService, AKeyTheTranslationLacksFallsBackToEnglishOnce) {
  Lang l;
  LanguageService s = l.make();
  ASSERT_TRUE(s.setLanguage(SystemLanguage::Spanish));
  EXPECT_EQ(s.text("menu.exit"), "EXIT");
  EXPECT_EQ(s.text("menu.exit"), "EXIT");
  ASSERT_EQ(l.messages(), 1);
  EXPECT_NE(l.log.captured()[0].find("no es text for \"menu.exit\""), std::string::npos);
  // Entries carry the chosen language and the size the translation asks for.
  EXPECT_EQ(s.entry("menu.play").fontSize, 30);
  // The text was borrowed from English, yet the entry still carries the language the player chose.
  EXPECT_EQ(s.entry("menu.exit").systemLanguage, SystemLanguage::Spanish);
}

TEST(LanguageService, TheChoiceSurvivesARestartAndABadStoredValueIsEnglish) {
  Lang l;
  {
    // The inner scope ends this service before the next is made, so the choice can only come back
    // through the store.
    LanguageService s = l.make();
    s.setLanguage(SystemLanguage::Russian);
  }
  EXPECT_EQ(l.prefs->getInt(LanguageService::kPrefKey), static_cast<int>(SystemLanguage::Russian));
  EXPECT_EQ(l.make().language(), SystemLanguage::Russian);

  // A number that belongs to no language must not stop the service from being made.
  l.prefs->setInt(LanguageService::kPrefKey, 77);
  LanguageService bad = l.make();
  EXPECT_EQ(bad.language(), SystemLanguage::English);
  EXPECT_TRUE(l.log.contains("stored language 77 is unknown"));
}

TEST(LanguageService, ARefusedLanguageIsStoredAsEnglishAndEveryChangeMovesTheRevision) {
  Lang l;
  LanguageService s = l.make();
  const uint64_t r0 = s.revision();
  s.setLanguage(SystemLanguage::Russian);
  s.setLanguage(SystemLanguage::French);  // bad file
  // One move for Russian and one for the refused French, because falling back to English changes
  // the language too.
  EXPECT_EQ(s.revision(), r0 + 2);
  // The default of -1 is no language's number, so a choice that was never stored would fail here
  // instead of passing for English.
  EXPECT_EQ(l.prefs->getInt(LanguageService::kPrefKey, -1), static_cast<int>(SystemLanguage::English));
}

TEST(LanguageService, WithoutAnyEnglishFileEveryTextIsItsKey) {
  Log log;
  // No preference store is given either; the service has to work without one.
  LanguageService s("/nonexistent/lang", &log, nullptr);
  EXPECT_EQ(s.text("menu.play"), "menu.play");
  EXPECT_EQ(s.text("menu.exit"), "menu.exit");
  // One for the file, one per key.
  EXPECT_EQ(log.captured().size(), 3u);
}

// ---- applying entries to widgets

TEST(SetLanguage, SetsTextAndSizeAndASizeOfZeroOrLessKeepsTheWidgetsSize) {
  struct Case {
    int entrySize;
    int expectedSize;
  };
  for (Case c : {Case{48, 48}, Case{0, 36}, Case{-5, 36}}) {
    // A new engine and label for each case, so the 48 set by the first cannot pass for the kept
    // size of 36 in the next.
    Engine e;
    auto* label = e.createObject("Label").addComponent<TestLabel>();
    Vell_Language entry(SystemLanguage::Spanish, "JUGAR", c.entrySize);
    EXPECT_TRUE(Vell_MultiLanguageTools::SetLanguage(label, &entry));
    EXPECT_EQ(label->text, "JUGAR");
    EXPECT_EQ(label->fontSize, c.expectedSize) << "entry size " << c.entrySize;
  }
}

TEST(SetLanguage, MissingWidgetOrEntryOrAWidgetWithoutTextChangesNothing) {
  Engine e;
  auto& o = e.createObject("Label");
  auto* label = o.addComponent<TestLabel>();
  // Its "text" field is an int, so finding a field of the right name is not enough to accept the
  // widget.
  auto* number = o.addComponent<NumberLabel>();
  label->text = "before";
  Vell_Language entry;
  EXPECT_EQ(entry.systemLanguage, SystemLanguage::English);
  // The default size differs from the label's 36, so the last check would notice if a refused call
  // had still set the size.
  EXPECT_EQ(entry.fontSize, 60);
  EXPECT_FALSE(Vell_MultiLanguageTools::SetLanguage(nullptr, &entry));
  EXPECT_FALSE(Vell_MultiLanguageTools::SetLanguage(label, nullptr));
  EXPECT_FALSE(Vell_MultiLanguageTools::SetLanguage(number, &entry));
  EXPECT_EQ(label->text, "before");
  EXPECT_EQ(label->fontSize, 36);
}

// ---- the components

struct L10nScene {
  Engine e;
  L10nScene() : e(config()) {}
  // Static because it runs in the constructor's initialiser list, before the engine exists.
  static EngineConfig config() {
    EngineConfig c;
    c.assetsDir = QL_TEST_DATA_DIR;
    return c;
  }
  // Builds the object inactive so that the key and size are in place before it is switched on.
  // LocalizedText fills its widget at that moment, and the tests read the text without stepping
  // first.
  TestLabel* label(const char* key, int size = 36) {
    auto& o = e.createObject(key);
    o.setActive(false);
    auto* l = o.addComponent<TestLabel>();
    l->fontSize = size;
    o.addComponent<LocalizedText>()->key = key;
    o.setActive(true);
    return l;
  }
};

TEST(LocalizedText, FillsItsWidgetWhenEnabledAndAgainAfterALanguageChange) {
  L10nScene s;
  TestLabel* play = s.label("menu.play");
  // 50 differs from the 90 and 40 that English and Russian set, so its return under Spanish shows
  // that the widget's first size was remembered.
  TestLabel* title = s.label("menu.title", 50);
  EXPECT_EQ(play->text, "PLAY");
  EXPECT_EQ(title->fontSize, 90);  // English asks for its own title size

  LanguageService::of(s.e).setLanguage(SystemLanguage::Russian);
  s.e.step();
  EXPECT_EQ(play->text, "ИГРАТЬ");
  EXPECT_EQ(play->fontSize, 40);

  // Spanish keeps widget sizes for the title: the scene's 50 comes back, not Russian's 40.
  LanguageService::of(s.e).setLanguage(SystemLanguage::Spanish);
  s.e.step();
  EXPECT_EQ(title->text, "LÍNEA DE CUARENTENA");
  EXPECT_EQ(title->fontSize, 50);
  EXPECT_EQ(play->fontSize, 30);
}

TEST(LocalizedText, WithoutATextWidgetSaysSoOnce) {
  L10nScene s;
  auto& o = s.e.createObject("Bare");
  o.addComponent<LocalizedText>()->key = "menu.play";
  s.e.stepFrames(3);
  // A language change calls for another fill, which must not repeat the complaint.
  LanguageService::of(s.e).setLanguage(SystemLanguage::Russian);
  s.e.stepFrames(2);
  EXPECT_EQ(s.e.log().count("LocalizedText on Bare: no text widget to fill"), 1);
}

TEST(LanguagePicker, ShowsTheMarkOfTheLanguageInUse) {
  L10nScene s;
  auto& row = s.e.createObject("Row");
  row.setActive(false);
  auto* picker = row.addComponent<LanguagePicker>();
  // Languages and marks pair up by index, so both lists must be in the same order. The row stays
  // inactive until they are filled.
  picker->languages = {"en", "ru", "fr"};
  std::vector<GameObject*> marks;
  for (const char* n : {"en", "ru", "fr"}) {
    marks.push_back(&s.e.createObject(std::string("Mark_") + n));
    picker->marks.emplace_back(marks.back());
  }
  row.setActive(true);
  EXPECT_TRUE(marks[0]->activeSelf());
  EXPECT_FALSE(marks[1]->activeSelf());

  picker->pick_fn("ru");
  EXPECT_FALSE(marks[0]->activeSelf());
  EXPECT_TRUE(marks[1]->activeSelf());

  picker->pick_fn("fr");  // bad file: English is in use again
  EXPECT_TRUE(marks[0]->activeSelf());
  // The mark follows the language in use and not the one asked for, so fr stays unmarked after the
  // failed pick.
  EXPECT_FALSE(marks[2]->activeSelf());
}

}  // namespace ql::test
