// The one hash and the one generator family the caches, the replays and the synthesizers share.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/Fnv1a.h"
#include "platform/core/Random.h"

namespace ql {
namespace {

TEST(Fnv1aTest, MatchesThePublishedValuesWholeOrInPieces) {
  struct Case {
    std::string_view text;
    std::uint32_t h32;
    std::uint64_t h64;
  };
  const Case cases[] = {{"", 0x811c9dc5u, 0xcbf29ce484222325ull},
                        {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
                        {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fnv1a32 a;
    a.bytes(c.text);
    EXPECT_EQ(a.value(), c.h32);
    Fnv1a64 whole, pieces;
    whole.bytes(c.text);
    EXPECT_EQ(whole.value(), c.h64);
    for (char ch : c.text) pieces.byte(static_cast<unsigned char>(ch));
    EXPECT_EQ(pieces.value(), c.h64);
  }
}

TEST(RandomTest, SeedsGiveTheirOwnRepeatableStreams) {
  // splitmix64's first output for seed 0 (its reference value).
  EXPECT_EQ(SplitMix64(0).next(), 0xe220a8397b1dcdafull);
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    const uint64_t x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
  for (int i = 0; i < 1000; ++i) {
    const int v = a.range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
}  // namespace ql
