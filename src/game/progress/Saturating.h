#pragma once
// Balances are 32-bit; a sum that would pass the limits stops at them instead of wrapping.
#include <climits>

namespace ql {

inline int saturatingAdd(int a, int b) {
  long long s = static_cast<long long>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<int>(s);
}

}  // namespace ql
