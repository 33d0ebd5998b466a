#pragma once
// What the clip library can make: the game hands in its sounds by name, each with the recipe
// that synthesizes it. Registered once at start-up (a static in the game's sound table), read
// by every ClipLibrary.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct ClipRecipe {
  std::string name;
  bool music = false;  // looping background music, as opposed to a sound effect
  // Mono float samples at sampleRate, from a seed taken from the clip's name.
  std::function<std::vector<float>(int sampleRate, std::uint64_t seed)> make;
};

class ClipCatalogue {
 public:
  // Adds recipes after those already known; a name given twice keeps its first recipe.
  // Returns true, so a table can register itself through a static.
  static bool add(std::vector<ClipRecipe> recipes);
  static const std::vector<ClipRecipe>& recipes();
  static const ClipRecipe* find(std::string_view name);
};

}  // namespace ql
