#pragma once
// FNV-1a, the one hash of our cache keys and content checks: quick, and the same on every machine.
// Fed in pieces: the hash of a whole is the hash of its parts fed in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ql {

template <class Word, Word kOffset, Word kPrime>
class BasicFnv1a {
 public:
  BasicFnv1a() = default;
  // Starts from another basis than FNV's own (a hash family of its own).
  explicit BasicFnv1a(Word basis) : h_(basis) {}
  void byte(unsigned char b) { h_ = (h_ ^ b) * kPrime; }
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) byte(p[i]);
  }
  void bytes(std::string_view s) { bytes(s.data(), s.size()); }
  // One step over a whole word rather than its bytes: a quicker mix for long runs of numbers (a
  // different hash from feeding the word's bytes).
  void word(Word w) { h_ = (h_ ^ w) * kPrime; }
  Word value() const { return h_; }

 private:
  Word h_ = kOffset;
};

using Fnv1a32 = BasicFnv1a<std::uint32_t, 2166136261u, 16777619u>;
using Fnv1a64 = BasicFnv1a<std::uint64_t, 0xcbf29ce484222325ull, 0x100000001b3ull>;

}  // namespace ql
