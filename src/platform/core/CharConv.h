#pragma once
// Numbers to and from text without the locale: std::from_chars and std::to_chars where the
// standard library has them for floating point, and the same contract built on the C library
// where it does not yet (the web toolchain's libc++). fromChars reads a number at the start of
// [first, last) and says where it stopped; toChars writes the shortest text that reads back as
// the same value.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace ql {

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    // std::from_chars takes no leading space, no plus sign and no hexadecimal; strtod would.
    std::from_chars_result bad{first, std::errc::invalid_argument};
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') return bad;
    std::string text(first, last);
    for (char c : text)
      if (c == 'x' || c == 'X') return bad;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return bad;
    out = static_cast<T>(v);
    return {first + (end - text.c_str()), std::errc()};
  } else
#endif
  {
    return std::from_chars(first, last, out);
  }
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    const int digits = std::is_same_v<T, float> ? 9 : 17;
    for (int p = 1; p <= digits; ++p) {
      char buf[64];
      const int n = std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
      if (n <= 0 || n >= static_cast<int>(sizeof buf)) break;
      if (p < digits && static_cast<T>(std::strtod(buf, nullptr)) != value) continue;
      if (n > last - first) return {last, std::errc::value_too_large};
      for (int i = 0; i < n; ++i) first[i] = buf[i];
      return {first + n, std::errc()};
    }
    return {last, std::errc::value_too_large};
  } else
#endif
  {
    return std::to_chars(first, last, value);
  }
}

}  // namespace ql
