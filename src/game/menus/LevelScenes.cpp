/*
 * Turns a level number into its scene name; level 29 gives 29 % 4 = 1, "Train Map".
 */
#include "game/menus/LevelScenes.h"

namespace ql {

std::string_view levelSceneName(int level) {
  if (level < 0 || level >= kLevelCount) return {};
  static constexpr std::string_view maps[4] = {"Hospital Map", "Train Map", "City Night", "Industrial Map"};
  return maps[level % 4];
}

}  // namespace ql
