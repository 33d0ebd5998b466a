/*
 * Feeds byte strings to decodeUtf8 and compares the resulting code points with a list written out
 * by hand. One parameterised test body serves the whole table, which runs from well-formed
 * sequences of one to four bytes to malformed ones and the empty string.
 */
#include <gtest/gtest.h>

#include "platform/render/Utf8.h"

namespace ql {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesTheCodePointsAndReplacesBadBytes) {
  EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected);
}

// Each rejected byte yields its own replacement, not one for the whole bad sequence: E2 82 cut off
// at the end gives two, and the surrogate ED A0 80 gives three.
constexpr char32_t R = kReplacementChar;
// "a\x80" and "b" are separate literals because a hex escape takes in all hex digits that follow
// it. Case names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(Utf8Case{"Ascii", "Kills", {U'K', U'i', U'l', U'l', U's'}},
                                           Utf8Case{"Cyrillic", "Жы", {0x416, 0x44B}},
                                           Utf8Case{"Greek", "Ωμ", {0x3A9, 0x3BC}},
                                           Utf8Case{"ThreeByte", "€", {0x20AC}},
                                           Utf8Case{"FourByte", "\xF0\x9F\x98\x80", {0x1F600}},
                                           Utf8Case{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    {U'a', R, U'b'}},
                                           Utf8Case{"TruncatedAtEnd", "a\xE2\x82", {U'a', R, R}},
                                           Utf8Case{"BrokenInTheMiddle",
                                                    "\xE2"
                                                    "A",
                                                    {R, U'A'}},
                                           Utf8Case{"Overlong", "\xC0\xAF", {R, R}},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                                           Utf8Case{"PastLastPlane", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           Utf8Case{"InvalidLead",
                                                    "\xFF"
                                                    "x",
                                                    {R, U'x'}},
                                           Utf8Case{"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ql
