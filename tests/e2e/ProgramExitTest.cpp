// The program's own verdicts from a shell: each run states the exit status and the line it must
// print, so a crash (or a run that fails the wrong way) is never taken for the expected failure.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"

namespace ql {
namespace {

TEST(ProgramExit, EachRunEndsWithItsStatusAndItsLine) {
  const std::string data = e2e::freshDir("e2e-exit", "data");
  struct Case {
    const char* name;
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"a menu run to its time limit", "--headless --scene MM --seconds 5 --data-dir " + data, 0,
       "RESULT level=0 outcome=timeout kills=0 headshots=0 reward=0 game_seconds=5.00\n"},
      {"a bad option", "--frames zero", 2, "qline: --frames takes a positive whole number\n"},
      {"a scene that does not exist", "--headless --scene NoSuchScene --frames 1 --data-dir " + data, 1,
       "scene \"NoSuchScene\": cannot read"},
      {"a balance report that cannot be written", "--headless --balance-report /dev/null/report", 1,
       "cannot write the balance report"},
      {"an empty data folder", "--headless --frames 1 --data-dir ''", 2,
       "qline: --data-dir needs a folder name\n"},
      {"a time limit too large", "--headless --seconds 1e308", 2,
       "qline: --seconds is too large (at most 86400)\n"},
      {"a frame count too large", "--headless --frames 99999999999999999999", 2,
       "qline: --frames is too large"},
      {"a seed too large", "--headless --seed 99999999999999999999999", 2, "qline: --seed is too large\n"},
      {"a recording that cannot be written",
       "--headless --frames 1 --record /dev/null/run.rpl --data-dir " + data, 2,
       "qline: cannot write the replay file /dev/null/run.rpl\n"},
      {"a screenshot that cannot be written", "--frames 1 --screenshot /dev/null/shot.png --data-dir " + data,
       2, "qline: cannot write the screenshot /dev/null/shot.png\n"},
      // Either limit ends the run: the time limit within the first step, the frame limit at two.
      {"a time limit before the frame limit", "--headless --frames 100 --seconds 0.01 --data-dir " + data, 0,
       "outcome=timeout kills=0 headshots=0 reward=0 game_seconds=0.02\n"},
      {"a frame limit before the time limit", "--headless --frames 2 --seconds 100 --data-dir " + data, 0,
       "outcome=timeout kills=0 headshots=0 reward=0 game_seconds=0.03\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const e2e::Exit r = e2e::qline(c.args, true);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace ql
