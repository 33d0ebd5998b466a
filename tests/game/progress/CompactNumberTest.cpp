/*
 * A table of values and expected texts pins where grouped digits give way to a K, M, B or T
 * suffix, and a second loop bounds the length of the text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/progress/CompactNumber.h"

namespace ql {
namespace {

TEST(CompactNumber, GroupsUpToFiveDigitsThenShortensRoundingDown) {
  struct Case {
    long long value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {99'999, "99,999"},
      {100'000, "100K"},  // the first number past the grouped form
      {180'000, "180K"},
      {999'999, "999K"},  // never rounded up into the next unit
      {1'000'000, "1M"},
      {1'290'000, "1.2M"},
      {9'999'999, "9.9M"},
      {18'000'000, "18M"},
      {180'000'000, "180M"},
      {999'999'999, "999M"},
      {INT_MAX, "2.1B"},
      {-5, "-5"},
      {-12'345, "-12,345"},
      {INT_MIN, "-2.1B"},
      {LLONG_MIN, "-9223372T"},
  };
  for (const Case& c : cases) EXPECT_EQ(compactNumber(c.value), c.text) << c.value;
  // These values sit at range edges, and "99,999" uses all six characters; a sign can need more,
  // as "-12,345" does with seven.
  for (long long v : {0LL, 99'999LL, 100'000LL, 9'999'999LL, 999'999'999LL, static_cast<long long>(INT_MAX)})
    EXPECT_LE(compactNumber(v).size(), 6u) << v;
}

}  // namespace
}  // namespace ql
