/*
 * Checks how a page address's query becomes command-line arguments and what the command-line
 * parser makes of them. Conversion does not judge values: a doubtful one is passed on, and the
 * parser reports it in its error text. The last test feeds the parser directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PageArguments.h"

namespace ql {
namespace {

using Args = std::vector<std::string>;

TEST(PageArguments, TheAddressReadsAsTheCommandLine) {
  struct Case {
    const char* query;
    Args args;
  };
  // A switch set to 1 or true stays as a bare option, and one set to 0, no or false disappears. A
  // bot switched on adds --headless at the end unless watch is set or headless is already there. A
  // broken escape such as %2 is kept as typed, and a parameter without a name is dropped.
  const Case cases[] = {
      {"", {}},
      {"level=4&bot=1&seed=1", {"--level", "4", "--bot", "--seed", "1", "--headless"}},
      {"bot=1&watch=1&level=2", {"--bot", "--level", "2"}},
      {"bot=true&headless=1", {"--bot", "--headless"}},
      {"bot=0&god=no&headless=false", {}},
      {"god&scene=MM", {"--god", "--scene", "MM"}},
      {"scene=Hospital%20Map&&x", {"--scene", "Hospital Map", "--x", ""}},
      {"scene=a+b%2", {"--scene", "a b%2"}},
      {"bot=maybe", {"--bot=maybe"}},
      {"=3&seed=", {"--seed", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(argsFromQuery(c.query), c.args) << c.query;
}

TEST(PageArguments, BadParametersAreRefusedByTheSameParser) {
  // bot=maybe, for one, arrives as --bot=maybe and fails in the parser.
  for (const char* q : {"level=31", "bot=maybe", "seed=", "colour=red"}) {
    CommandLine cl = CommandLine::parse(argsFromQuery(q));
    EXPECT_FALSE(cl.error.empty()) << q;
  }
  CommandLine ok = CommandLine::parse(argsFromQuery("level=4&bot=1&seed=7"));
  EXPECT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(ok.level, 4);
  // headless is not in the query; it comes with bot=1.
  EXPECT_TRUE(ok.bot && ok.headless);
  EXPECT_EQ(ok.seed, 7u);
}

// The bot's skill is an optional word after --bot: the sharp bot without one.
TEST(CommandLine, TheBotTakesAnOptionalSkillName) {
  struct Case {
    std::vector<std::string> args;
    std::string skill;  // empty: refused
  } cases[] = {
      {{"--bot"}, "sharp"},
      {{"--bot", "--level", "3"}, "sharp"},
      {{"--bot", "human", "--level", "3"}, "human"},
      {{"--level", "3", "--bot", "sharp"}, "sharp"},
      {{"--bot", "humane"}, ""},
  };
  for (const Case& c : cases) {
    const CommandLine cl = CommandLine::parse(c.args);
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
    // The skill must match as a whole word: "humane" is refused although it begins with "human".
    if (c.skill.empty()) {
      EXPECT_FALSE(cl.error.empty());
    } else {
      EXPECT_TRUE(cl.error.empty()) << cl.error;
      EXPECT_TRUE(cl.bot);
      EXPECT_EQ(cl.botSkill, c.skill);
    }
  }
}

}  // namespace
}  // namespace ql
