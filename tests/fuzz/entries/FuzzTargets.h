#pragma once
// The entry points shared by the libFuzzer programs (tests/fuzz) and the regression test that
// replays their corpora in the normal test run (tests/hardening). Each one feeds an input to one
// content reader the way the game does and checks the promises every reader makes about bad
// input: it fails with exactly one line naming the source, and leaves nothing half loaded.
#include <span>
#include <string>
#include <string_view>

namespace ql::fuzz {

struct FuzzTarget {
  const char* name;  // also the folder name under tests/fuzz/corpus and tests/fuzz/regressions
  // An empty string when every promise held, else what was broken.
  std::string (*run)(std::string_view input);
};

std::span<const FuzzTarget> fuzzTargets();
const FuzzTarget* findFuzzTarget(std::string_view name);

}  // namespace ql::fuzz
