#pragma once
// A money scene for the reward screens: an engine over the game's own assets, a wallet with chosen
// starting balances, and helpers that open a screen template and press its buttons by path.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/FingerTap.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace ql::test {

inline EngineConfig gameAssets() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

struct RewardScene {
  mutable Engine e{gameAssets()};
  MyCoinManager* wallet = nullptr;

  explicit RewardScene(int startCoins = 0, int startGold = 0) {
    auto& w = e.createObject("CoinManager");
    w.setActive(false);
    wallet = w.addComponent<MyCoinManager>();
    wallet->Coins = startCoins;
    wallet->Gold = startGold;
    w.setActive(true);
  }

  int coins() const { return wallet->GetCoins(); }
  int gold() const { return wallet->GetGold(); }

  // Copies a screen template into the scene; its Start runs on the next frame, so callers may
  // still change fields of the copy before stepping.
  GameObject* open(std::string_view templateName) {
    GameObject* g = e.instantiateTemplate(templateName);
    if (!g) ADD_FAILURE() << "template " << templateName << " did not load: " << lastLogLine();
    return g;
  }
  GameObject* openAndStart(std::string_view templateName) {
    GameObject* g = open(templateName);
    e.step();
    return g;
  }
  std::string lastLogLine() const {
    auto lines = e.log().captured();
    return lines.empty() ? std::string() : lines.back();
  }

  static GameObject* at(GameObject& root, std::string_view path) {
    Transform* t = root.transform().find(path);
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  static T* comp(GameObject& root, std::string_view path) {
    GameObject* g = at(root, path);
    return g ? g->getComponent<T>() : nullptr;
  }
  // A tap on the button at `path`: false when it is missing or ignores the tap.
  static bool press(GameObject& root, std::string_view path) {
    Button* b = comp<Button>(root, path);
    if (!b) ADD_FAILURE() << "no button at " << path;
    return b && fingerTap(b->gameObject());
  }
  static bool shown(GameObject& root, std::string_view path) {
    GameObject* g = at(root, path);
    if (!g) ADD_FAILURE() << "no object at " << path;
    return g && g->activeInHierarchy();
  }
};

}  // namespace ql::test
