/*
 * Runs a level's HUD: it sets up sound and frame rate once, mirrors the item counters every frame,
 * and answers the panel buttons. GameManager's target kill calls levelcompletdelay_fn, which
 * schedules levelcmplt_fn; levelfail_fn is the other outcome. Both stop the clock, fill their
 * texts and pay from GameManager's counts, then open a panel, and the flags iscomplete and isfail
 * decide which of them may still act. Progress lives in the preferences, where CurrentLevel counts
 * from zero while the panels show it from one.
 */
#include "game/level/GamePlayUIManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/level/GameManager.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Saturating.h"
#include "game/rewards/AdsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WebAddress.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ql {

Ref<GamePlayUIManager> GamePlayUIManager::instance;

namespace {

// Clamps while the value is still 64-bit, so the narrowing cast cannot change it.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void setText(const Ref<Text>& t, long long value) {
  if (Text* w = t.get()) w->text = std::to_string(clampToInt(value));
}

void show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

// Picks every third level of the thirty: stored levels 2, 5, 8 up to 29, which the panels show as
// 3, 6, 9 up to 30.
bool isRateUsLevel(int level) { return level >= 0 && level < 30 && level % 3 == 2; }

void showGameplayAd() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowGamePlayInstAd();
}

void setVolume(const Ref<AudioSource>& s, float v) {
  if (AudioSource* a = s.get()) a->volume = v;
}

}  // namespace

// The 64-bit literals keep the sums from overflowing before the clamp. The terms stay separate to
// mirror the cash rows of fillRewardTexts: 10 kills with 4 headshots give 20 + 12 + 8 = 40.
int GamePlayUIManager::reward(int kills, int headshots) {
  return clampToInt(2LL * kills + 3LL * headshots + 2LL * headshots);
}

void GamePlayUIManager::Awake() {
  if (!instance) instance = Ref<GamePlayUIManager>(this);
}

// The flag limits the set-up to the first enabling; otherwise each later one would apply the music
// case again.
void GamePlayUIManager::OnEnable() {
  if (setUpDone_) return;
  setUpDone_ = true;
  engine().app().sleepTimeout = Application::kSleepNever;
  engine().app().targetFrameRate = 60;
  // The stored value reads inverted: 0 means music on, 1 means off.
  switch (prefs().getInt(keys::Music)) {
    case 0:
      for (const auto* m : {&GP_Music1, &GP_Music2, &GP_Music3})
        if (AudioSource* a = m->get()) a->Play();
      setVolume(tap_sound, 1.0f);
      setVolume(GP_Music1, 1.0f);
      setVolume(GP_Music2, 1.0f);
      setVolume(GP_Music3, 0.5f);
      break;
    case 1:
      for (const auto* m : {&GP_Music1, &GP_Music2, &GP_Music3})
        if (AudioSource* a = m->get()) a->Stop();
      // The tap sound is muted here as well, so tap() still plays it but at volume zero.
      for (const auto* s : {&tap_sound, &GP_Music1, &GP_Music2, &GP_Music3}) setVolume(*s, 0.0f);
      break;
    default:
      break;  // a value the settings never write: leave the sources as the scene has them
  }
}

void GamePlayUIManager::startMusic() {
  if (prefs().getInt(keys::Music) != 0) return;
  for (const auto* m : {&GP_Music1, &GP_Music2, &GP_Music3})
    if (AudioSource* a = m->get(); a && !a->isPlaying()) a->Play();
}

// Reads the preferences afresh each frame, so a kit spent in Healthkit_fn shows up without anyone
// telling the HUD.
void GamePlayUIManager::Update() {
  if (Text* g = Grenade_text.get()) g->text = std::to_string(prefs().getInt(keys::Grenade));
  if (Text* h = Healthkit_text.get()) h->text = std::to_string(prefs().getInt(keys::Healthkit));
}

void GamePlayUIManager::tap() {
  if (AudioSource* s = tap_sound.get()) s->Play();
}

// Shared by both outcome panels; a null text is skipped, and without a GameManager the rows show
// 0. For 10 kills and 4 headshots they read 10, 12, 20 and 8, then the total 40, which is the sum
// of the three cash rows.
void GamePlayUIManager::fillRewardTexts(Text* kills, Text* headshotCash, Text* combo, Text* drops,
                                        Text* total) const {
  const GameManager* gm = GameManager::instance.get();
  // Widened to 64 bits so that the multiplications below cannot overflow before they are clamped.
  const long long k = gm ? gm->killcount : 0;
  const long long h = gm ? gm->headshot : 0;
  if (kills) kills->text = std::to_string(clampToInt(k));
  if (headshotCash) headshotCash->text = std::to_string(clampToInt(3 * h));
  if (combo) combo->text = std::to_string(clampToInt(2 * k));
  if (drops) drops->text = std::to_string(clampToInt(2 * h));
  if (total) total->text = std::to_string(reward(clampToInt(k), clampToInt(h)));
}

// Works the total out again from GameManager's counts instead of taking it from the panel. It
// matches the displayed total only while the counts stay unchanged between fillRewardTexts and
// this call.
void GamePlayUIManager::payReward() {
  const GameManager* gm = GameManager::instance.get();
  const int total = gm ? reward(gm->killcount, gm->headshot) : 0;
  if (MyCoinManager* wallet = MyCoinManager::Instance.get()) {
    wallet->AddCoins(total);
  } else {
    logLine("Level reward of " + std::to_string(total) + " not paid: no wallet in this scene");
  }
}

// The step is named by a string, so renaming levelcmplt_fn means changing this text and its entry
// in the reflection table too.
void GamePlayUIManager::levelcompletdelay_fn() { Invoke("levelcmplt_fn", kCompleteDelay); }

void GamePlayUIManager::levelcmplt_fn() {
  // A lost level cannot be won afterwards (the pending step would only run if something set the
  // time scale back before leaving the scene).
  if (isfail) return;
  // Read before CurrentLevel moves on below, because the rate-us check, the unlock and the mission
  // number all concern the level just won.
  const int level = prefs().getInt(keys::CurrentLevel);
  if (isRateUsLevel(level)) show(RateUs_pnl, true);
  // Progress moves only on the first run; a second run would read the already advanced
  // CurrentLevel and skip a level.
  if (!iscomplete) {
    iscomplete = true;
    wonLevel_ = level;
    // Only winning the newest open level unlocks another: with OpenLevels at 4, winning level 4
    // stores 5, while winning level 2 again leaves it at 4.
    if (level == prefs().getInt(keys::OpenLevels)) prefs().setInt(keys::OpenLevels, saturatingAdd(level, 1));
    // The last level leads back to the first; a stored level outside the table does too, so the
    // next map to load is always a real one.
    prefs().setInt(keys::CurrentLevel, (level >= 0 && level < 29) ? level + 1 : 0);
    setText(messionLevelcomplete_text, saturatingAdd(level, 1));
  }
  engine().setTimeScale(0);
  fillRewardTexts(zombiekilledLevelcomplete_text.get(), headshotCashLevelcomplete_text.get(),
                  CombocashLevelcomplete_text.get(), ItemdropsLevelcomplete_text.get(),
                  totalrewardLevelcomplete_text.get());
  payReward();
  show(levelcmplt_pnl, true);
  showGameplayAd();
}

void GamePlayUIManager::levelfail_fn() {
  // The player dies once; a second report (or one after the level was won) pays nothing more.
  if (isfail || iscomplete) return;
  // Set before anything else, so that a complete step still pending from levelcompletdelay_fn
  // returns without paying. CurrentLevel is left alone, so a restart plays the same level.
  isfail = true;
  engine().setTimeScale(0);
  fillRewardTexts(zombiekilledLevelFail_text.get(), headshotCashLevelFail_text.get(),
                  CombocashLevelFail_text.get(), ItemdropsLevelFail_text.get(),
                  totalrewardLevelFail_text.get());
  payReward();
  show(levelfail_pnl, true);
  setText(messionLevelFail_text, saturatingAdd(prefs().getInt(keys::CurrentLevel), 1));
  showGameplayAd();
}

// Stores nothing, because levelcmplt_fn has already written the next level to CurrentLevel.
void GamePlayUIManager::next_fn() {
  tap();
  engine().loadScene("MM");
  show(levelcmplt_pnl, false);
}

void GamePlayUIManager::restart_fn() {
  tap();
  // The pause and both outcome steps leave the time scale at 0, so it has to be put back before
  // the map runs again.
  engine().setTimeScale(1);
  if (GameManager* gm = GameManager::instance.get()) gm->killcount = 0;
  show(pause_pnl, false);
  // Only these four maps are reloaded. In any other scene the loop ends without a load, although
  // the clock, the kill count and the pause panel have been reset by then.
  const std::string& scene = engine().activeSceneName();
  for (const char* name : {"Industrial Map", "Train Map", "Hospital Map", "City Night"})
    if (scene == name) {
      engine().loadScene(name);
      return;
    }
}

// After level 4 is won CurrentLevel holds 5, so 4 is written back before the restart. OpenLevels
// keeps its new value, so the unlocked level stays open. Without a win wonLevel_ is not used and
// this is a plain restart.
void GamePlayUIManager::replay_fn() {
  if (iscomplete && wonLevel_ >= 0) prefs().setInt(keys::CurrentLevel, wonLevel_);
  restart_fn();
}

void GamePlayUIManager::home_fn() {
  tap();
  show(pause_pnl, false);
  engine().loadScene("MM");
  if (GameManager* gm = GameManager::instance.get()) gm->killcount = 0;
}

void GamePlayUIManager::pause_fn() {
  tap();
  pauseWithoutAd();
  showGameplayAd();
}

// Shared with pause_fn, which adds the tap and the advert around it. The headshot row shows the
// plain count here, not cash as on the outcome panels.
void GamePlayUIManager::pauseWithoutAd() {
  engine().setTimeScale(0);
  if (const GameManager* gm = GameManager::instance.get()) {
    setText(zombiekilledLevelPause_text, gm->killcount);
    setText(headshotCashLevelPause_text, gm->headshot);
  }
  setText(messionLevelPause_text, saturatingAdd(prefs().getInt(keys::CurrentLevel), 1));
  show(pause_pnl, true);
}

void GamePlayUIManager::resume_fn() {
  tap();
  engine().setTimeScale(1);
  show(pause_pnl, false);
}

// The kit is taken only once both a kit and a player are found. With 3 kits and 50 hit points, the
// call leaves 2 kits and 200 hit points.
void GamePlayUIManager::Healthkit_fn() {
  const int kits = prefs().getInt(keys::Healthkit);
  if (kits < 1) return;
  PlayerVitals* player = PlayerVitals::instance.get();
  if (!player) {
    // Nothing to heal: keep the kit rather than spend it on no one.
    logLine("Health kit: no player in this scene");
    return;
  }
  prefs().setInt(keys::Healthkit, kits - 1);
  player->hitPoints = kHealthKitHitPoints;  // set, not raised
}

// Places a copy of the template at the anchor's position, with no rotation of its own. If either
// reference is empty nothing happens, and the animator is not touched either.
void GamePlayUIManager::popUp(const Ref<GameObject>& image, const Ref<GameObject>& anchor,
                              const char* parameter) {
  GameObject* tmpl = image.get();
  GameObject* at = anchor.get();
  if (!tmpl || !at) return;
  if (GameObject* copy = engine().instantiate(*tmpl, at)) {
    copy->transform().setPosition(at->transform().position());
    copy->transform().setRotation(Quat::identity());
  }
  // On the template itself, as the pop-up's animation expects: every later copy starts showing.
  if (Animator* a = tmpl->getComponent<Animator>()) a->SetBool(parameter, true);
}

// The parameter name must match one in the template's animator, as must the one in cashon_fn.
void GamePlayUIManager::headshort_fn() {
  logLine("Headshort");
  popUp(headshot_Image, headshortspowner, "IsHeadShot");
}

void GamePlayUIManager::cashon_fn() { popUp(cash_Image, CashSpowner, "IsCash"); }

// Makes the rate-us button clickable; nothing in this class disables it again.
void GamePlayUIManager::FiveStar_click() {
  if (GameObject* b = RateUs_Btn.get())
    if (Button* button = b->getComponent<Button>()) button->interactable = true;
}

// The address is checked before it is handed to the system. A refused one is only logged, and the
// panel closes in both cases.
void GamePlayUIManager::Rate_Us_Yes() {
  tap();
  if (isSafeWebAddress(rateUsUrl)) {
    engine().app().openURL(rateUsUrl);
  } else {
    logLine("Rate us: the store address is not a web address: \"" + rateUsUrl + "\"");
  }
  show(RateUs_pnl, false);
}

void GamePlayUIManager::Rate_Us_No() {
  tap();
  show(RateUs_pnl, false);
}

// The strings are the names the members are known by outside the code, so renaming a member here
// does not rename its entry.
QL_REFLECT(GamePlayUIManager) {
  t.field("pause_pnl", &GamePlayUIManager::pause_pnl);
  t.field("levelfail_pnl", &GamePlayUIManager::levelfail_pnl);
  t.field("levelcmplt_pnl", &GamePlayUIManager::levelcmplt_pnl);
  t.field("RateUs_pnl", &GamePlayUIManager::RateUs_pnl);
  t.field("RateUs_Btn", &GamePlayUIManager::RateUs_Btn);
  t.field("alert_text", &GamePlayUIManager::alert_text);
  t.field("headshot_Image", &GamePlayUIManager::headshot_Image);
  t.field("headshortspowner", &GamePlayUIManager::headshortspowner);
  t.field("cash_Image", &GamePlayUIManager::cash_Image);
  t.field("CashSpowner", &GamePlayUIManager::CashSpowner);
  t.field("iscomplete", &GamePlayUIManager::iscomplete);
  t.field("isfail", &GamePlayUIManager::isfail);
  t.field("messionLevelcomplete_text", &GamePlayUIManager::messionLevelcomplete_text);
  t.field("zombiekilledLevelcomplete_text", &GamePlayUIManager::zombiekilledLevelcomplete_text);
  t.field("headshotCashLevelcomplete_text", &GamePlayUIManager::headshotCashLevelcomplete_text);
  t.field("CombocashLevelcomplete_text", &GamePlayUIManager::CombocashLevelcomplete_text);
  t.field("ItemdropsLevelcomplete_text", &GamePlayUIManager::ItemdropsLevelcomplete_text);
  t.field("totalrewardLevelcomplete_text", &GamePlayUIManager::totalrewardLevelcomplete_text);
  t.field("messionLevelFail_text", &GamePlayUIManager::messionLevelFail_text);
  t.field("zombiekilledLevelFail_text", &GamePlayUIManager::zombiekilledLevelFail_text);
  t.field("headshotCashLevelFail_text", &GamePlayUIManager::headshotCashLevelFail_text);
  t.field("CombocashLevelFail_text", &GamePlayUIManager::CombocashLevelFail_text);
  t.field("ItemdropsLevelFail_text", &GamePlayUIManager::ItemdropsLevelFail_text);
  t.field("totalrewardLevelFail_text", &GamePlayUIManager::totalrewardLevelFail_text);
  t.field("messionLevelPause_text", &GamePlayUIManager::messionLevelPause_text);
  t.field("zombiekilledLevelPause_text", &GamePlayUIManager::zombiekilledLevelPause_text);
  t.field("headshotCashLevelPause_text", &GamePlayUIManager::headshotCashLevelPause_text);
  t.field("tap_sound", &GamePlayUIManager::tap_sound);
  t.field("GP_Music1", &GamePlayUIManager::GP_Music1);
  t.field("GP_Music2", &GamePlayUIManager::GP_Music2);
  t.field("GP_Music3", &GamePlayUIManager::GP_Music3);
  t.field("Grenade_text", &GamePlayUIManager::Grenade_text);
  t.field("Healthkit_text", &GamePlayUIManager::Healthkit_text);
  t.field("rateUsUrl", &GamePlayUIManager::rateUsUrl);
  // The methods share one signature, so a list of names and member pointers registers them in a
  // loop. levelcmplt_fn has to be among them because it is invoked by name.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (GamePlayUIManager::*)()>>{
           {"levelcompletdelay_fn", &GamePlayUIManager::levelcompletdelay_fn},
           {"levelcmplt_fn", &GamePlayUIManager::levelcmplt_fn},
           {"levelfail_fn", &GamePlayUIManager::levelfail_fn},
           {"next_fn", &GamePlayUIManager::next_fn},
           {"restart_fn", &GamePlayUIManager::restart_fn},
           {"replay_fn", &GamePlayUIManager::replay_fn},
           {"home_fn", &GamePlayUIManager::home_fn},
           {"pause_fn", &GamePlayUIManager::pause_fn},
           {"resume_fn", &GamePlayUIManager::resume_fn},
           {"Healthkit_fn", &GamePlayUIManager::Healthkit_fn},
           {"headshort_fn", &GamePlayUIManager::headshort_fn},
           {"cashon_fn", &GamePlayUIManager::cashon_fn},
           {"FiveStar_click", &GamePlayUIManager::FiveStar_click},
           {"Rate_Us_Yes", &GamePlayUIManager::Rate_Us_Yes},
           {"Rate_Us_No", &GamePlayUIManager::Rate_Us_No}})
    t.method(name, fn);
}

}  // namespace ql
