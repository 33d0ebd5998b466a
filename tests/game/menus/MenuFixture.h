#pragma once
// Small menu scenes built in code, over the test data folder (four stub map scenes and a links
// file with one unsafe address), and an ads stand-in that loads at once.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/AdsManager.h"
#include "platform/ads/AdsSdk.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace ql::test {

inline EngineConfig menuTestConfig(const char* assets = QL_TEST_DATA_DIR) {
  EngineConfig c;
  c.assetsDir = assets;
  return c;
}

inline AdsSdkConfig instantAds() {
  AdsSdkConfig c;
  c.loadDelayMs = 0;
  return c;
}

// Lets the ads worker deliver what it has before each frame, so ad state is deterministic.
inline void pump(Engine& e, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    if (AdsSdk* sdk = e.service<AdsSdk>()) sdk->waitForIdle(std::chrono::seconds(5));
    e.step();
  }
}

// Plays of `clip` on the null audio device: how many, and the loudest gain heard.
struct Heard {
  int plays = 0;
  float loudest = 0.0f;
};
inline Heard heard(Engine& e, const std::string& clip) {
  Heard h;
  auto* null = dynamic_cast<NullAudioBackend*>(&installAudioServices(e).backend());
  if (!null) return h;
  for (const PlayRecord& p : null->plays())
    if (p.clip == clip) {
      ++h.plays;
      h.loudest = std::max(h.loudest, p.gain);
    }
  return h;
}

inline GameObject& inactiveObject(Engine& e, const char* name, GameObject* parent = nullptr) {
  GameObject& o = e.createObject(name, parent);
  o.setActive(false);
  return o;
}

struct MenuFixture {
  Engine e{menuTestConfig()};
  GameObject& root = inactiveObject(e, "MainMenu");
  MainMenuController* menu = root.addComponent<MainMenuController>();
  GameObject* mainPanel = &e.createObject("MainPanel");
  GameObject* loading = &inactiveObject(e, "Loading");
  GameObject* weapons = &inactiveObject(e, "Weapons");
  GameObject* watch = &inactiveObject(e, "Watch");
  GameObject* exitPanel = &inactiveObject(e, "Exit");
  GameObject* settings = &inactiveObject(e, "Settings");
  GameObject& barObject = e.createObject("Bar", loading);
  Slider* bar = barObject.addComponent<Slider>();
  Animator* barAnim = barObject.addComponent<Animator>();
  AudioSource* tap = nullptr;
  AudioSource* music = nullptr;
  AdsManager* ads = nullptr;

  MenuFixture() {
    GameObject& audio = e.createObject("Audio");
    tap = audio.addComponent<AudioSource>();
    tap->clip = "button_tap";
    tap->playOnAwake = false;
    tap->volume = 0.5f;  // the scene's value, kept when "Music" is neither 0 nor 1
    GameObject& m = e.createObject("Music");
    music = m.addComponent<AudioSource>();
    music->clip = "music_menu";
    music->loop = true;
    music->music = true;
    music->playOnAwake = false;
    music->volume = 0.5f;
    menu->main_menu = mainPanel;
    menu->Loading_pnl = loading;
    menu->weaponslection_pnl = weapons;
    menu->watchvideo_pnl = watch;
    menu->Exit_pnl = exitPanel;
    menu->Setting_pnl = settings;
    menu->loading_slider = bar;
    menu->tap_sound = tap;
    menu->MM_Music = music;
  }

  // The run's ads manager, as the first scene of a run carries it.
  void withAds() {
    e.setService(std::make_shared<AdsSdk>(instantAds()));
    GameObject& a = inactiveObject(e, "AdsManager");
    ads = a.addComponent<AdsManager>();
    ads->settingsFile.clear();
    ads->is_testing = true;
    a.setActive(true);
  }

  void start(int frames = 1) {
    root.setActive(true);
    pump(e, frames);
  }
};

}  // namespace ql::test
