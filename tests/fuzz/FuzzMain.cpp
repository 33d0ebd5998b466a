// One libFuzzer program per content reader; QL_FUZZ_TARGET names the entry point it drives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entries/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ql::fuzz::FuzzTarget* target = ql::fuzz::findFuzzTarget(QL_FUZZ_TARGET);
  if (!target) {
    std::fprintf(stderr, "fuzz: no entry point named %s\n", QL_FUZZ_TARGET);
    std::abort();
  }
  const std::string broken = target->run(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    // A broken promise is a finding like a crash: libFuzzer keeps the input that caused it.
    std::fprintf(stderr, "fuzz %s: %s\n", QL_FUZZ_TARGET, broken.c_str());
    std::abort();
  }
  return 0;
}
