// Replays the fuzz seed corpora and every input the fuzzers ever broke something with
// (tests/fuzz/corpus/<target>, tests/fuzz/regressions/<target>) through the same entry points,
// so a fault found once stays fixed in the normal test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "entries/FuzzTargets.h"

namespace ql::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& f : fs::directory_iterator(dir, ec))
    if (f.is_regular_file()) files.push_back(f.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FuzzInputs : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzInputs, EverySeedAndRegressionKeepsItsPromises) {
  const FuzzTarget& t = GetParam();
  const fs::path root = fs::path(QL_SOURCE_DIR) / "tests" / "fuzz";
  const std::vector<fs::path> seeds = inputsOf(root / "corpus" / t.name);
  EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << t.name;
  std::vector<fs::path> all = seeds;
  for (const fs::path& p : inputsOf(root / "regressions" / t.name)) all.push_back(p);
  for (const fs::path& p : all) {
    const std::string broken = t.run(contents(p));
    EXPECT_EQ(broken, "") << p.lexically_relative(root).string();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace ql::fuzz
