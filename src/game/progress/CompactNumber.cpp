#include "game/progress/CompactNumber.h"

namespace ql {

namespace {

std::string grouped(unsigned long long v) {
  const std::string d = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out;
}

// v / unit with one decimal below ten units ("1.2M"), none from ten up ("18M"); a ".0" is dropped.
std::string shortened(unsigned long long v, unsigned long long unit, char suffix) {
  const unsigned long long whole = v / unit;
  std::string out = std::to_string(whole);
  if (whole < 10) {
    const unsigned long long tenth = (v % unit) / (unit / 10);
    if (tenth != 0) {
      out += '.';
      out += std::to_string(tenth);
    }
  }
  return out + suffix;
}

}  // namespace

std::string compactNumber(long long value) {
  // The magnitude as unsigned: LLONG_MIN has no positive twin.
  const unsigned long long v =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string out;
  if (v < 100'000ULL)
    out = grouped(v);
  else if (v < 1'000'000ULL)
    out = shortened(v, 1'000ULL, 'K');
  else if (v < 1'000'000'000ULL)
    out = shortened(v, 1'000'000ULL, 'M');
  else if (v < 1'000'000'000'000ULL)
    out = shortened(v, 1'000'000'000ULL, 'B');
  else
    out = shortened(v, 1'000'000'000'000ULL, 'T');
  // Appended rather than "-" + out, which GCC 12 at -O3 misreads as an overlapping copy.
  if (value >= 0) return out;
  std::string negative = "-";
  negative += out;
  return negative;
}

}  // namespace ql
