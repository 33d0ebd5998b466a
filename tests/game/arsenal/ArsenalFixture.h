#pragma once
// The arsenal screen as the player meets it: a wallet and the ArsenalScreen template over a
// store that can be seeded before the screen opens, and reopened over the same store.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "game/FingerTap.h"
#include "game/arsenal/Gun.h"
#include "game/arsenal/GunUIRefrences.h"
#include "game/arsenal/Guns.h"
#include "game/arsenal/GunsUIHelper.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql::test {

inline EngineConfig assetsConfig() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

struct Arsenal {
  Engine e{assetsConfig()};
  MyCoinManager* wallet = nullptr;
  GameObject* screen = nullptr;
  Guns* guns = nullptr;

  // `seed` writes saved progress before anything wakes.
  explicit Arsenal(int coins = 0, int gold = 0, const std::function<void(PrefsStore&)>& seed = {}) {
    if (seed) seed(e.prefs());
    auto& w = e.createObject("CoinManager");
    w.setActive(false);
    wallet = w.addComponent<MyCoinManager>();
    w.setActive(true);
    wallet->SetCoins(coins);
    wallet->SetGold(gold);
    open();
  }

  // Opens the screen (again): a new visit over the same store.
  void open() {
    if (screen) e.destroy(*screen);
    e.step();
    screen = e.instantiateTemplate("ArsenalScreen");
    // Nothing below can run without the screen.
    if (!screen) throw std::runtime_error("ArsenalScreen did not load: " + lastLog());
    guns = screen ? screen->getComponent<Guns>() : nullptr;
    e.step();  // Start: the screen opens on the equipped entry
  }

  std::string lastLog() {
    auto lines = e.log().captured();
    return lines.empty() ? std::string() : lines.back();
  }
  GameObject* obj(const std::string& path) const {
    Transform* t = screen->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->gameObject() : nullptr;
  }
  bool shown(const std::string& path) const { return obj(path)->activeInHierarchy(); }
  std::string text(const std::string& path) const { return obj(path)->getComponent<Text>()->text; }
  // A finger's tap at the button's middle: false when it does not reach the button (hidden, not
  // interactable or covered).
  bool tap(const std::string& path) {
    bool took = fingerTap(*obj(path));
    e.step();
    return took;
  }
  Gun* gun(int i) const { return guns->gun(i); }
  // Taps the list entry of gun i (a base gun in the row or one of its skins).
  void select(int i) {
    Gun* g = gun(i);
    ASSERT_NE(g, nullptr);
    // The row is swiped until the entry sits in the middle of the view, then tapped.
    GameObject& entry = g->gameObject();
    GameObject* centre = obj("ScrollView/Center");
    for (int swipes = 0; swipes < 4 && !fingerReaches(entry); ++swipes) {
      const UiLayout ui = layOut(e);
      const UiNode* at = nodeOf(ui, entry);
      const UiNode* middle = nodeOf(ui, *centre);
      ASSERT_TRUE(at && middle) << "entry " << i;
      const Vec2 from = middleOf(*middle);
      fingerSwipe(e, from, {from.x + (from.x - middleOf(*at).x), from.y});
    }
    ASSERT_TRUE(fingerTap(entry)) << "entry " << i;
    e.step();
  }
  int stored(const std::string& key) { return e.prefs().getInt(key, 0); }
  std::string caption() const { return text("UpgradeButton/Caption"); }
  bool upgradeInteractable() const { return obj("UpgradeButton")->getComponent<Button>()->interactable; }
};

}  // namespace ql::test
