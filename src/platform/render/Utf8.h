#pragma once
// UTF-8 decoding for text drawing. Malformed input never stops a string: every bad byte reads as
// U+FFFD and decoding resumes at the next byte.
#include <cstddef>
#include <string_view>
#include <vector>

namespace ql {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[pos] and advances pos past it. pos must be < size.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace ql
