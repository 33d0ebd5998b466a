/*
 * Runs the real program with --balance-report and inspects what it leaves behind: the Markdown
 * tables, the SVG curve and the PNG chart. Most checks are regular expressions over those files,
 * so they depend on the exact column order of each table. The upgrade arithmetic is tested by
 * direct calls to BalanceReport instead, without playing anything. Bad arguments go through the
 * program again and must fail before any level is played or any report folder is made.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ProgramRun.h"
#include "app/BalanceReport.h"
#include "platform/render/Bitmap.h"

namespace ql {
namespace {

using e2e::Exit;
Exit qline(const std::string& args) { return e2e::qline(args, true); }
std::string freshDir(const std::string& name) { return e2e::freshDir("e2e-balance", name); }

// A file that can't be opened gives an empty string rather than an error, so callers must check
// for that themselves.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rows of the one tier table: "| <level> | <bot> | <runs> | <win rate>% | ...".
int tierRows(const std::string& md, int level, const std::string& bot) {
  // The runs column is fixed at 1, so this fits only reports made with --seeds 1. A single run can
  // only win or lose, hence 0 or 100 percent.
  const std::regex row("\\| " + std::to_string(level) + " \\| " + bot + " \\| 1 \\| (0|100)% \\|");
  return static_cast<int>(
      std::distance(std::sregex_iterator(md.begin(), md.end(), row), std::sregex_iterator()));
}

TEST(BalanceReport, TwoLevelsWriteATableRowEachAndAChartOfTheExpectedSize) {
  const std::string dir = freshDir("two");
  const std::string out = dir + "/report";  // made by the command
  Exit r = qline("--headless --balance-report " + out +
                 " --balance-levels 0,1 --seeds 1 --tiers 50 --data-dir " + dir);
  // Fatal, because everything after it reads files that only a successful run writes.
  ASSERT_EQ(r.code, 0) << r.out;

  const std::string md = readFile(out + "/balance.md");
  ASSERT_FALSE(md.empty());
  EXPECT_NE(md.find("## Damage 50"), std::string::npos) << md;
  EXPECT_EQ(md.find("## Damage 30"), std::string::npos) << md;
  for (const char* bot : {"sharp", "human"}) {
    EXPECT_EQ(tierRows(md, 0, bot), 1) << bot << "\n" << md;
    EXPECT_EQ(tierRows(md, 1, bot), 1) << bot << "\n" << md;
    // Level 2 was not in --balance-levels, so a row for it would mean the list was ignored.
    EXPECT_EQ(tierRows(md, 2, bot), 0) << bot << "\n" << md;
  }
  // Both levels in the upgrades table, with the Damage the earnings before them buy (none yet).
  EXPECT_TRUE(std::regex_search(md, std::regex("\\| 1 \\| [0-9]+ \\| 50 \\| 50 \\| (0|100)% \\|"))) << md;
  // The curve: one line per bot at the one tier.
  const std::string svg = readFile(out + "/balance.svg");
  const std::regex line("<polyline");
  EXPECT_EQ(std::distance(std::sregex_iterator(svg.begin(), svg.end(), line), std::sregex_iterator()), 2)
      << svg;
  // The earnings table names a gun with its price from the arsenal's table.
  EXPECT_TRUE(std::regex_search(md, std::regex("\\| 1 \\| [0-9.]+ \\| [0-9]+ \\| [A-Za-z ]+ \\| [0-9]+ \\|")))
      << md;

  std::string err;
  std::optional<Bitmap> png = Bitmap::load(out + "/balance.png", err);
  ASSERT_TRUE(png) << err;
  EXPECT_EQ(png->width(), BalanceReport::kChartWidth);
  EXPECT_EQ(png->height(), BalanceReport::kChartHeight);
  // Bars were drawn: some pixel has the first tier's blue.
  bool blue = false;
  // Every second pixel in each direction is enough to hit a filled bar, and both loops stop at the
  // first match. The colour must match exactly, with no tolerance for blended edges.
  for (int y = 0; y < png->height() && !blue; y += 2)
    for (int x = 0; x < png->width() && !blue; x += 2) {
      const Bitmap::Rgba c = png->at(x, y);
      blue = c.r == 66 && c.g == 133 && c.b == 244;
    }
  EXPECT_TRUE(blue);
}

// The pistol's upgrades: 200 coins to Damage 40, then 250, 300, 350 and 400 (1,500 in all to 80).
TEST(BalanceReport, EarningsBuyTheUpgradesTheyPayForAndNoMore) {
  // The price starts at 200 and rises by 50 a step. With 449 coins the first upgrade leaves 249,
  // one short of the second, so the tier stays at 40. With 1499, four upgrades cost 1100 and leave
  // 399, one short of the last.
  struct Case {
    double coins;
    int tier;
  } cases[] = {{0, 30}, {199, 30}, {200, 40}, {449, 40}, {450, 50}, {1499, 70}, {1500, 80}, {1e9, 80}};
  for (const Case& c : cases) EXPECT_EQ(BalanceReport::tierBought(200, 30, 80, c.coins), c.tier) << c.coins;
  EXPECT_EQ(BalanceReport::tierBought(200, 30, 50, 1e9), 50) << "no tier past the highest played";
}

TEST(BalanceReport, AnUnwritableFolderOrBadListsFailAtOnceWithOneMessage) {
  const std::string dir = freshDir("bad");
  const std::string file = dir + "/a-file";
  // The temporary stream closes at the end of this statement, so the file exists before the
  // program is asked to use its path as a folder.
  std::ofstream(file) << "not a folder";
  struct Case {
    const char* name;
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"folder is a file", "--balance-report " + file, "cannot write the balance report"},
      {"below a file", "--balance-report " + file + "/sub", "cannot write the balance report"},
      {"tier without a row", "--balance-report " + dir + "/r --tiers 35", "--tiers"},
      {"level out of range", "--balance-report " + dir + "/r --balance-levels 0,30", "--balance-levels"},
      {"repeated level", "--balance-report " + dir + "/r --balance-levels 2,2", "--balance-levels"},
      {"no seeds", "--balance-report " + dir + "/r --seeds 0", "--seeds"},
  };
  for (const Case& c : cases) {
    Exit r = qline("--headless " + c.args + " --data-dir " + dir);
    EXPECT_NE(r.code, 0) << c.name;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    EXPECT_EQ(r.out.find("balance: 1/"), std::string::npos) << c.name << ": nothing may be played";
  }
  // The cases with bad lists all name this folder, so its absence shows that the lists are checked
  // before anything is created.
  EXPECT_FALSE(std::filesystem::exists(dir + "/r"));
}

}  // namespace
}  // namespace ql
