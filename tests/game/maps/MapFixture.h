#pragma once
// The four level scenes loaded from the real asset files, as the game loads them.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "game/level/GameManager.h"
#include "game/level/LevelDirector.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavScene.h"

namespace ql::test {

struct MapInfo {
  const char* scene;
  int firstLevel;  // levels firstLevel, firstLevel + 4, ... play on this map
};

inline void PrintTo(const MapInfo& m, std::ostream* os) { *os << m.scene; }

inline constexpr std::array<MapInfo, 4> kMaps{
    {{"Hospital Map", 0}, {"Train Map", 1}, {"City Night", 2}, {"Industrial Map", 3}}};

inline constexpr int kLevels = 30;

// An engine on the real assets with "CurrentLevel" set; the navigation mesh is baked fresh
// instead of being read from (or written to) the user's cache.
inline EngineConfig realAssets() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

inline bool loadMap(Engine& e, const char* scene, int level, std::string* error) {
  NavSceneSettings nav = NavScene::of(e).settings();
  nav.cacheDir.clear();
  NavScene::of(e).configure(nav);
  e.prefs().setInt(keys::CurrentLevel, level);
  e.prefs().setInt(keys::OpenLevels, level);
  return e.loadSceneNow(scene, error);
}

}  // namespace ql::test
