/*
 * Plays whole levels by launching the program with its bot and judging each run by its exit code
 * and its last RESULT line. Repeated and recorded runs must give an identical line, which is how
 * determinism and replay are checked. The campaign tests also write a preferences store before the
 * run and read it back afterwards, so they cover pay and level progress as well as the outcome.
 * Each test works in its own data folder to keep stored progress from leaking between them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "ProgramRun.h"
#include "game/progress/PrefKeys.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

using e2e::Exit;
Exit qline(const std::string& args) { return e2e::qline(args, false); }
std::string freshDir(const std::string& name) { return e2e::freshDir("e2e-bot", name); }

// Returns the last RESULT line, or an empty string if there is none, which the bad-replay test
// uses as proof that nothing was played.
std::string resultLine(const std::string& out) {
  std::istringstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (line.rfind("RESULT ", 0) == 0) last = line;
  return last;
}

struct Result {
  int level = -1, kills = -1, headshots = -1, reward = -1;
  std::string outcome;
};

// The whole line must match, so any change to its format fails here. An interrupted outcome is not
// accepted, and r keeps its -1 defaults when the match fails.
bool parse(const std::string& line, Result& r) {
  static const std::regex re(
      R"(^RESULT level=(\d+) outcome=(complete|fail|timeout) kills=(\d+) headshots=(\d+) reward=(\d+) game_seconds=\d+\.\d\d$)");
  std::smatch m;
  if (!std::regex_match(line, m, re)) return false;
  r.level = std::stoi(m[1]);
  r.outcome = m[2];
  r.kills = std::stoi(m[3]);
  r.headshots = std::stoi(m[4]);
  r.reward = std::stoi(m[5]);
  return true;
}

const std::string kLevel5 = "--headless --level 5 --bot --seed 3";

TEST(BotRun, TheSameSeedPlaysTheSameLevelTwice) {
  const std::string dir = freshDir("twice");
  Exit a = qline(kLevel5 + " --data-dir " + dir);
  // This run reuses the first one's folder, so it starts from whatever the first left in the store
  // and must still end the same way.
  Exit b = qline(kLevel5 + " --data-dir " + dir);
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  Result r;
  ASSERT_TRUE(parse(resultLine(a.out), r)) << a.out;
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.outcome, "complete") << "seed 3 wins level 5 from a fresh store";
  // Pay is 2 coins a kill plus 5 more a headshot: 10 kills with 3 headshots give 35.
  EXPECT_EQ(r.reward, 2 * r.kills + 5 * r.headshots);
  EXPECT_EQ(resultLine(a.out), resultLine(b.out));
}

TEST(BotRun, ARecordedRunReplaysToTheSameResultAndATamperedOneDoesNot) {
  const std::string dir = freshDir("record");
  const std::string file = dir + "/run.replay";
  Exit rec =
      qline("--headless --level 0 --bot --seed 4 --god --seconds 20 --record " + file + " --data-dir " + dir);
  ASSERT_EQ(rec.code, 0) << rec.out;
  // Neither level nor seed is passed, so the recording itself has to supply them.
  Exit play = qline("--replay " + file);
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_EQ(resultLine(play.out), resultLine(rec.out));
  EXPECT_NE(play.out.find("REPLAY same"), std::string::npos) << play.out;

  // The same input claimed to have ended otherwise.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // Only the claimed outcome changes. The recorded input stays the same, so the mismatch must come
  // from comparing results and not from a damaged file.
  std::string s = std::regex_replace(text.str(), std::regex("result RESULT level=0 outcome=\\w+"),
                                     "result RESULT level=0 outcome=fail");
  const std::string tampered = dir + "/tampered.replay";
  std::ofstream(tampered) << s;
  Exit other = qline("--replay " + tampered);
  EXPECT_NE(other.code, 0);
  EXPECT_NE(other.out.find("REPLAY different"), std::string::npos) << other.out;
}

// A run stopped by a signal is recorded up to where it stopped, and its replay stops there too.
TEST(BotRun, ARecordingOfAnInterruptedRunReplaysTheSame) {
  const std::string dir = freshDir("interrupted");
  const std::string file = dir + "/run.replay";
  // The shell starts the run in the background, polls its output every 0.1 s up to 600 times for a
  // progress line, then sends SIGINT. Waiting on that process makes its exit status the command's
  // own, so the 0 expected below means qline ended cleanly. A non-interactive shell starts
  // background jobs with SIGINT ignored, so the stop works only if qline installs its own handler.
  // The day-long limit keeps the level from timing out first.
  const std::string cmd =
      std::string("sh -c '") + QL_BINARY_DIR "/qline --headless --level 0 --bot --seed 4 --god " +
      "--seconds 86400 --record " + file + " --data-dir " + dir + " >" + dir +
      "/rec.out 2>&1 & p=$!; n=0; while ! grep -q progress: " + dir +
      "/rec.out && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; kill -INT $p; wait $p'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/rec.out");
  const std::string rec((std::istreambuf_iterator<char>(in)), {});
  ASSERT_NE(rec.find("outcome=interrupted"), std::string::npos) << rec;
  Exit play = qline("--replay " + file);
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_EQ(resultLine(play.out), resultLine(rec));
  EXPECT_NE(play.out.find("REPLAY same"), std::string::npos) << play.out;
}

TEST(BotRun, ABadReplayFileIsRefusedWithoutPlaying) {
  const std::string dir = freshDir("bad");
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"foreign", "hello\n"},
      {"cut short", "qline-replay 1\nseed 1\nscene MM\nframe 3\n"},
      {"event out of range", "qline-replay 1\nscene MM\nframe 1\ne 99 0 0 0 0 0 0 0 0 0 0 0\nend\n"},
      {"frames out of order", "qline-replay 1\nscene MM\nframe 5\nframe 2\nend\n"},
      {"a mouse delta that is not a number",
       "qline-replay 1\nscene MM\nframe 1\ne 0 0 0 0 0 0 0 0x0p+0 0x0p+0 nan 0x0p+0 0x0p+0\nend\n"},
      {"an infinite position", "qline-replay 1\nscene MM\nframe 1\ne 0 0 0 0 0 0 0 inf 0x0p+0 0 0 0\nend\n"},
      {"a time limit without end", "qline-replay 1\nscene MM\nseconds 1e308\nend\n"},
      {"a frame limit past a day", "qline-replay 1\nscene MM\nframes 999999999\nend\n"},
  };
  for (const Case& c : cases) {
    const std::string f = dir + "/case.replay";
    // Each case overwrites the same file, and the temporary stream is flushed and closed before
    // the program reads it.
    std::ofstream(f) << c.text;
    Exit r = e2e::qline("--replay " + f, true);
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
    EXPECT_EQ(resultLine(r.out), "") << c.name;
    EXPECT_NE(r.out.find("qline: bad replay file"), std::string::npos) << c.name << ": " << r.out;
  }
  EXPECT_EQ(qline("--replay " + dir + "/missing.replay").code, 2);
}

// Every level played through by the bot from a store that has opened it: the outcome, the pay and
// the level keys afterwards. Level 0 first has to get through its briefing. A player who has got
// this far has spent some of the pay on the pistol: one damage upgrade (200 coins, 10 points) for
// every five levels behind, up to the top; the train's later levels send three waves of bosses.
class Campaign : public ::testing::TestWithParam<int> {};

TEST_P(Campaign, TheBotWinsTheLevelAndIsPaidForIt) {
  const int level = GetParam();
  const std::string dir = freshDir("level" + std::to_string(level));
  constexpr int kCoins = 500;
  {
    // The inner scope closes the store before the program opens the same folder.
    PrefsStore store(makeSqlitePrefsBackend(dir, {}));
    store.setInt(keys::TotalCoins, kCoins);
    store.setInt(keys::OpenLevels, level);
    // Integer division gives one step per five levels: level 4 keeps 30, level 12 gets 50 and
    // level 29 gets 80.
    store.setInt(keys::gunKey(0, keys::Damage), 30 + 10 * std::min(5, level / 5));
    store.commit();
  }
  Exit run = qline("--headless --level " + std::to_string(level) + " --bot --seed 3 --data-dir " + dir);
  ASSERT_EQ(run.code, 0);
  Result r;
  ASSERT_TRUE(parse(resultLine(run.out), r)) << run.out;
  EXPECT_EQ(r.level, level);
  EXPECT_EQ(r.outcome, "complete");
  EXPECT_GT(r.kills, 0);
  EXPECT_EQ(r.reward, 2 * r.kills + 5 * r.headshots);

  PrefsStore after(makeSqlitePrefsBackend(dir, {}));
  EXPECT_EQ(after.getInt(keys::TotalCoins), kCoins + r.reward);
  // The outcome check above is not fatal, so a lost level still gets here and must leave the
  // progress keys on the same level.
  if (r.outcome == "complete") {
    // Level 29 is the last, so the current level wraps to 0 while the open count still goes up to
    // 30.
    EXPECT_EQ(after.getInt(keys::CurrentLevel), level == 29 ? 0 : level + 1);
    EXPECT_EQ(after.getInt(keys::OpenLevels), level + 1);
  } else {
    EXPECT_EQ(after.getInt(keys::CurrentLevel), level);
    EXPECT_EQ(after.getInt(keys::OpenLevels), level);
  }
}

// The range excludes its end, so this plays levels 0 to 29.
INSTANTIATE_TEST_SUITE_P(Levels, Campaign, ::testing::Range(0, 30));

// The first two levels stay winnable for a new player: the human-like bot, with the pistol as a
// new game gives it, wins each on every seed tried.
class FirstLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FirstLevels, AHumanLikePlayerWinsThem) {
  const auto [level, seed] = GetParam();
  // Level and seed are both in the folder name, so each combination starts with no stored upgrades
  // or coins from another.
  const std::string dir = freshDir("human" + std::to_string(level) + "-" + std::to_string(seed));
  Exit run = qline("--headless --level " + std::to_string(level) + " --bot human --seed " +
                   std::to_string(seed) + " --data-dir " + dir);
  ASSERT_EQ(run.code, 0) << run.out;
  Result r;
  ASSERT_TRUE(parse(resultLine(run.out), r)) << run.out;
  EXPECT_EQ(r.level, level);
  EXPECT_EQ(r.outcome, "complete") << resultLine(run.out);
}

// Two levels by three seeds make six separate runs, and each has to be won.
INSTANTIATE_TEST_SUITE_P(Seeds, FirstLevels,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(1, 2, 3)));

}  // namespace
}  // namespace ql
