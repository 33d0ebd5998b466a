#pragma once
// A scene with the ads manager and a wallet over an ads SDK stand-in that loads at once, and a
// pump that lets the SDK's worker finish before each frame so the tests are deterministic.
#include <chrono>

#include "game/progress/MyCoinManager.h"
#include "game/rewards/AdsManager.h"
#include "platform/core/Engine.h"

namespace ql::test {

inline AdsSdkConfig quickAds(std::vector<AdapterConfig> adapters = {{"QlHouseAds", true, "", 0}}) {
  AdsSdkConfig c;
  c.adapters = std::move(adapters);
  c.loadDelayMs = 0;
  return c;
}

struct AdsScene {
  Engine e;
  AdsSdk* sdk;
  AdsManager* ads = nullptr;
  MyCoinManager* wallet = nullptr;
  GameObject* notice = nullptr;
  GameObject* congrats = nullptr;

  explicit AdsScene(AdsSdkConfig config = quickAds()) : sdk(&e.setService(std::make_shared<AdsSdk>(config))) {
    auto& a = e.createObject("AdsManager");
    a.setActive(false);
    ads = a.addComponent<AdsManager>();
    ads->settingsFile.clear();
    ads->is_testing = true;
    auto& w = e.createObject("Wallet");
    w.setActive(false);
    wallet = w.addComponent<MyCoinManager>();
    notice = &e.createObject("videonotavail");
    congrats = &e.createObject("Congratulation");
    notice->setActive(false);
    congrats->setActive(false);
    wallet->videonotavail = Ref<GameObject>(notice);
    wallet->Congratulation_pnl = Ref<GameObject>(congrats);
    a.setActive(true);
    w.setActive(true);
  }

  // Steps frames, letting the SDK's worker deliver everything it has before each one.
  void pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      sdk->waitForIdle(std::chrono::seconds(5));
      e.step();
    }
  }
  // Start, initialisation and the first loads.
  void settle() { pump(4); }
};

}  // namespace ql::test
