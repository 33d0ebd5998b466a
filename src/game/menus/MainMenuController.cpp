/*
 * Runs the menu from button handlers that play the tap sound and then switch panels, open an
 * address or quit. Start applies the stored audio settings, grants the first-run items and reads
 * the links. Play_fn does not load the level itself: it sets the animator's boolean, the bar fills
 * on its own, and Update watches the slider and requests the level's scene once it is nearly full.
 */
#include "game/menus/MainMenuController.h"

#include <algorithm>

#include "game/menus/LevelScenes.h"
#include "game/menus/MenuAudio.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/AdsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

namespace ql {

namespace {

void show(const Ref<GameObject>& panel, bool on) {
  if (GameObject* p = panel.get()) p->setActive(on);
}

}  // namespace

void MainMenuController::Start() {
  // A level left through its next or home button stays frozen at time scale 0; the menu's timed
  // calls (the watch-video notice and its cool-down) need the clock running.
  engine().setTimeScale(1.0f);

  // Music 0 means on and 1 means off; another stored value neither starts nor stops the source,
  // and applyMusicVolumes then leaves the volumes alone too.
  const int music = prefs().getInt(keys::Music);
  if (AudioSource* m = MM_Music.get()) {
    if (music == 0) m->Play();
    if (music == 1) m->Stop();
  }
  applyMusicVolumes(music, tap_sound.get(), MM_Music.get());
  applySoundSetting(engine(), prefs().getInt(keys::Sound));

  // The counts are set to 2, not raised by 2, so the flag must be stored with them; otherwise each
  // return to the menu would put both back to 2.
  if (prefs().getInt(keys::IsFirstTIme) == 0) {
    prefs().setInt(keys::Healthkit, 2);
    prefs().setInt(keys::Grenade, 2);
    prefs().setInt(keys::IsFirstTIme, 1);
  }

  if (!linksFile.empty()) {
    MenuLinksLoad load = loadMenuLinks(assetFile(engine().assetsDir(), linksFile));
    if (!load.error.empty()) logLine(load.error);
    // The returned links are taken even after a logged error, so the buttons then use whatever the
    // loader handed back.
    links_ = std::move(load.links);
  }
}

int MainMenuController::levelToPlay() {
  const int level = prefs().getInt(keys::CurrentLevel);
  if (level >= 0 && level < kLevelCount) return level;
  // Damaged progress must not hold the loading screen for ever: the highest open level is where
  // the player stands. Stored back, so the level's own readers see the same number (and this is
  // said once).
  const int open = std::clamp(prefs().getInt(keys::OpenLevels), 0, kLevelCount - 1);
  // Example: a stored level of 30 with OpenLevels at 30 is clamped to 29, which is stored and
  // returned; a negative OpenLevels gives level 0.
  logLine("MainMenuController: stored level " + std::to_string(level) + " is outside 0 to " +
          std::to_string(kLevelCount - 1) + "; playing level " + std::to_string(open) +
          ", the highest open one");
  prefs().setInt(keys::CurrentLevel, open);
  return open;
}

void MainMenuController::Update() {
  Slider* slider = loading_slider.get();
  // A threshold just under 1 tolerates rounding in the bar's small steps. On a 0 to 1 slider
  // filling in 2.5 seconds it is passed after about 2.48 seconds.
  if (!slider || slider->value() <= 0.99f) return;
  const std::string_view scene = levelSceneName(levelToPlay());
  // requestedScene_ keeps the log to one line per scene; it does not gate the request below.
  if (requestedScene_ != scene) {
    requestedScene_ = std::string(scene);
    logLine("Loading " + requestedScene_);
  }
  // Asked again every frame until the new scene replaces this one.
  engine().loadScene(scene);
}

void MainMenuController::tap() {
  if (AudioSource* s = tap_sound.get()) s->Play();
}

void MainMenuController::Play_fn() {
  tap();
  // The flag belongs to the shared AdsManager and is cleared before the call, so pressing Play
  // again does not ask for the splash advert a second time.
  if (AdsManager* ads = AdsManager::Instance.get(); ads && ads->isFirstTime) {
    ads->isFirstTime = false;
    ads->ShowSplashInstAd();
  }
  show(Loading_pnl, true);
  // LoadingBarAnimation polls this boolean by default, so setting it is what makes the bar move.
  if (Slider* slider = loading_slider.get())
    if (auto* anim = slider->gameObject().getComponent<Animator>()) anim->SetBool("IsLoading", true);
}

void MainMenuController::weaponslection_fn() {
  tap();
  // The weapon and video panels replace the main menu, so their back handlers must show it again;
  // the settings and exit panels open with the main menu left active.
  show(main_menu, false);
  show(weaponslection_pnl, true);
}

void MainMenuController::back_to_weaponslection_fn() {
  tap();
  show(main_menu, true);
  show(weaponslection_pnl, false);
}

void MainMenuController::watchvideo_fn() {
  tap();
  show(main_menu, false);
  show(watchvideo_pnl, true);
}

void MainMenuController::back_to_watchvideo_fn() {
  tap();
  show(main_menu, true);
  show(watchvideo_pnl, false);
}

void MainMenuController::open(const std::string& url, const char* what) {
  // The addresses come from a settings file; only plain web addresses leave the game.
  if (!isSafeWebAddress(url)) {
    logLine(std::string("MainMenuController: the ") + what +
            " address is not an http or https address; not opened");
    return;
  }
  engine().app().openURL(url);
}

void MainMenuController::Rate_us_fn() {
  tap();
  open(links_.rateUs, "rate-us");
}

void MainMenuController::More_games_fn() {
  tap();
  open(links_.moreGames, "more-games");
}

void MainMenuController::privacypolicy_fn() {
  tap();
  open(links_.privacyPolicy, "privacy-policy");
}

void MainMenuController::setting_fn() {
  tap();
  show(Setting_pnl, true);
}

void MainMenuController::back_to_setting_fn() {
  tap();
  show(Setting_pnl, false);
}

void MainMenuController::exit_fn() {
  tap();
  show(Exit_pnl, true);
}

void MainMenuController::stay_fn() {
  tap();
  show(Exit_pnl, false);
}

void MainMenuController::quit_fn() {
  tap();
  engine().app().quit();
}

// links_ and requestedScene_ are left out: Start and Update fill them at run time.
QL_REFLECT(MainMenuController) {
  t.field("main_menu", &MainMenuController::main_menu);
  t.field("Loading_pnl", &MainMenuController::Loading_pnl);
  t.field("weaponslection_pnl", &MainMenuController::weaponslection_pnl);
  t.field("watchvideo_pnl", &MainMenuController::watchvideo_pnl);
  t.field("Exit_pnl", &MainMenuController::Exit_pnl);
  t.field("Setting_pnl", &MainMenuController::Setting_pnl);
  t.field("loading_slider", &MainMenuController::loading_slider);
  t.field("tap_sound", &MainMenuController::tap_sound);
  t.field("MM_Music", &MainMenuController::MM_Music);
  t.field("linksFile", &MainMenuController::linksFile);
  t.method("Play_fn", &MainMenuController::Play_fn);
  t.method("weaponslection_fn", &MainMenuController::weaponslection_fn);
  t.method("back_to_weaponslection_fn", &MainMenuController::back_to_weaponslection_fn);
  t.method("watchvideo_fn", &MainMenuController::watchvideo_fn);
  t.method("back_to_watchvideo_fn", &MainMenuController::back_to_watchvideo_fn);
  t.method("Rate_us_fn", &MainMenuController::Rate_us_fn);
  t.method("More_games_fn", &MainMenuController::More_games_fn);
  t.method("privacypolicy_fn", &MainMenuController::privacypolicy_fn);
  t.method("setting_fn", &MainMenuController::setting_fn);
  t.method("back_to_setting_fn", &MainMenuController::back_to_setting_fn);
  t.method("exit_fn", &MainMenuController::exit_fn);
  t.method("stay_fn", &MainMenuController::stay_fn);
  t.method("quit_fn", &MainMenuController::quit_fn);
}

}  // namespace ql
