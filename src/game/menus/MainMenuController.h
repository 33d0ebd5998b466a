#pragma once
// The main menu: its panels and buttons, the menu music, the starter items of the very first run,
// and the loading screen that leads into the map of the current level.
#include <string>

#include "game/menus/MenuLinks.h"
#include "platform/core/Component.h"

namespace ql {

class AudioSource;
class Slider;

class MainMenuController : public Component {
 public:
  Ref<GameObject> main_menu;
  Ref<GameObject> Loading_pnl;
  Ref<GameObject> weaponslection_pnl;
  Ref<GameObject> watchvideo_pnl;
  Ref<GameObject> Exit_pnl;
  Ref<GameObject> Setting_pnl;
  Ref<Slider> loading_slider;  // its object carries an animator with the boolean "IsLoading"
  Ref<AudioSource> tap_sound;
  Ref<AudioSource> MM_Music;
  // Settings file (under the assets folder) with the three outgoing addresses; empty keeps the
  // built-in ones.
  std::string linksFile = "config/links.json";

  void Start() override;
  void Update() override;

  void Play_fn();
  void weaponslection_fn();
  void back_to_weaponslection_fn();
  void watchvideo_fn();
  void back_to_watchvideo_fn();
  void Rate_us_fn();
  void More_games_fn();
  void privacypolicy_fn();
  void setting_fn();
  void back_to_setting_fn();
  void exit_fn();
  void stay_fn();
  void quit_fn();

  const MenuLinks& links() const { return links_; }

 private:
  void tap();
  void open(const std::string& url, const char* what);
  int levelToPlay();
  MenuLinks links_;
  std::string requestedScene_;
};

}  // namespace ql
