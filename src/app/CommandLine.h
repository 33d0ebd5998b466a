#pragma once
// The program's options. parse() never exits; it reports the first bad argument in `error`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ql {

struct CommandLine {
  bool headless = false;
  std::string scene = "MM";
  std::optional<int> level;  // 0..29: plays that level's map
  bool bot = false;
  std::string botSkill = "sharp";  // the bot's skill table: "sharp" or "human"
  uint64_t seed = 1;
  std::optional<double> seconds;  // game seconds to run
  std::optional<long> frames;     // frames to run
  std::string dataDir;            // empty: the default place
  std::string screenshot;
  std::string logFile;
  bool god = false;
  std::string record;
  std::string replay;
  std::string balanceReport;           // folder for the balance report; empty: no report
  std::string gallery;                 // folder for the gallery's pictures; empty: none
  int seeds = 3;                       // seeds per level and tier in the report
  std::vector<int> tiers{30, 50, 80};  // stored Damage levels of the equipped gun in the report
  std::vector<int> balanceLevels;      // levels in the report; empty: all (a hidden option, for tests)
  bool help = false;
  bool version = false;
  std::string error;

  static CommandLine parse(const std::vector<std::string>& args);
  static std::string usage();
};

}  // namespace ql
