#pragma once
// The level-to-scene table: levels rotate over the four maps (level modulo 4).
#include <string_view>

namespace ql {

inline constexpr int kLevelCount = 30;

// "Hospital Map", "Train Map", "City Night" or "Industrial Map"; empty for a level outside 0..29.
std::string_view levelSceneName(int level);

}  // namespace ql
