/*
 * Feeds short JSON texts to the language table's parser and checks the entries it yields, or that
 * a faulty text is refused whole with a message naming the file and the fault. It also covers a
 * file that cannot be read, and the conversions between languages, their numbers and their codes.
 */
#include <gtest/gtest.h>

#include "platform/l10n/LanguageTable.h"

namespace ql::test {

// A text's own size wins over the file's: "b" gets 28 while "a" takes the general 40. An empty
// text is still an entry, unlike a missing key, which gives a null pointer.
TEST(LanguageTable, ReadsPlainTextsAndTextsWithTheirOwnSize) {
  std::string error;
  auto t = LanguageTable::parse(
      R"({"language": "ru", "fontSize": 40, "texts": {"a": "А", "b": {"text": "Б", "fontSize": 28}, "c": {"text": ""}}})",
      "ru.json", SystemLanguage::Russian, &error);
  ASSERT_TRUE(t) << error;
  ASSERT_NE(t->find("a"), nullptr);
  EXPECT_EQ(t->find("a")->languageText, "А");
  EXPECT_EQ(t->find("a")->fontSize, 40);  // the language's own size
  EXPECT_EQ(t->find("b")->fontSize, 28);
  EXPECT_EQ(t->find("c")->languageText, "");
  EXPECT_EQ(t->find("a")->systemLanguage, SystemLanguage::Russian);
  EXPECT_EQ(t->find("missing"), nullptr);
}

TEST(LanguageTable, WithoutALanguageSizeTextsKeepTheWidgetsSize) {
  // The caller may pass no error string.
  auto t = LanguageTable::parse(R"({"language": "en", "texts": {"a": "A"}})", "en.json",
                                SystemLanguage::English, nullptr);
  ASSERT_TRUE(t);
  // Zero tells whoever applies the entry to leave the widget's size alone.
  EXPECT_EQ(t->find("a")->fontSize, 0);
}

struct BadTable {
  const char* json;
  const char* says;
};

class LanguageTableRefuses : public testing::TestWithParam<BadTable> {};

TEST_P(LanguageTableRefuses, TheWholeFileWithOneMessage) {
  std::string error;
  // The file name serves only the messages here, as the JSON is passed in directly; the language
  // is what the text must declare.
  auto t = LanguageTable::parse(GetParam().json, "lang/es.json", SystemLanguage::Spanish, &error);
  EXPECT_FALSE(t);
  EXPECT_NE(error.find("lang/es.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Each table aims at one fault. Unknown keys are refused, so a slip such as "size" for "fontSize"
// is reported instead of being ignored. Sizes must be whole and from 0 to 400, hence -1, 2.5 and
// 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTableRefuses,
    testing::Values(
        BadTable{R"({"language": "es", "texts": {"a": "x",}})", "not valid JSON"},
        BadTable{R"(["es"])", "one object"}, BadTable{R"({"texts": {}})", "\"language\""},
        BadTable{R"({"language": "fr", "texts": {}})", "declares language \"fr\""},
        BadTable{R"({"language": "es"})", "\"texts\""},
        BadTable{R"({"language": "es", "texts": {"a": 5}})", "text \"a\" must be a string"},
        BadTable{R"({"language": "es", "texts": {"a": {"fontSize": 3}}})", "needs a string \"text\""},
        BadTable{R"({"language": "es", "texts": {"a": {"text": "x", "size": 3}}})", "unknown key \"size\""},
        BadTable{R"({"language": "es", "texts": {"a": {"text": "x", "fontSize": -1}}})", "0 to 400"},
        BadTable{R"({"language": "es", "texts": {"a": {"text": "x", "fontSize": 2.5}}})", "whole number"},
        BadTable{R"({"language": "es", "fontSize": 9999, "texts": {}})", "0 to 400"},
        BadTable{R"({"language": "es", "texts": {"": "x"}})", "empty key"},
        BadTable{R"({"language": "es", "texts": {}, "extra": 1})", "unknown key \"extra\""}));

TEST(LanguageTable, AMissingFileIsOneMessage) {
  std::string error;
  EXPECT_FALSE(LanguageTable::load(QL_TEST_DATA_DIR "/lang/pt.json", SystemLanguage::Portuguese, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(SystemLanguage, CodesAndNumbersRoundTripAndUnknownsAreRefused) {
  // Numbers run without gaps from 0 to the count less one. Going through the code and back also
  // shows that codes are unique: if two languages shared one, one of them would come back as the
  // other.
  for (int i = 0; i < kSystemLanguageCount; ++i) {
    auto lang = languageFromNumber(i);
    ASSERT_TRUE(lang);
    EXPECT_EQ(languageFromCode(languageCode(*lang)), lang);
  }
  EXPECT_FALSE(languageFromNumber(-1));
  EXPECT_FALSE(languageFromNumber(kSystemLanguageCount));
  EXPECT_FALSE(languageFromCode("xx"));
  EXPECT_FALSE(languageFromCode(""));
  EXPECT_EQ(languageNativeName(SystemLanguage::Russian), "Русский");
}

}  // namespace ql::test
