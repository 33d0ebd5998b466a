#pragma once
// The in-level panels and controls: frame rate, screen sleep and music when the level opens, the
// grenade and health-kit counters, pause and resume, the health kit, the headshot and cash
// pop-ups, rate-us, and the outcome of the level (complete 2.5 s after the target kill, or fail
// on the player's death) with its reward and the buttons that leave the level.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class AudioSource;
class Text;

class GamePlayUIManager : public Component {
 public:
  Ref<GameObject> pause_pnl, levelfail_pnl, levelcmplt_pnl, RateUs_pnl;
  Ref<GameObject> RateUs_Btn;
  Ref<GameObject> alert_text;  // its animator's "IsAlert" is driven by the map's director

  Ref<GameObject> headshot_Image, headshortspowner;
  Ref<GameObject> cash_Image, CashSpowner;

  bool iscomplete = false;
  bool isfail = false;

  Ref<Text> messionLevelcomplete_text, zombiekilledLevelcomplete_text, headshotCashLevelcomplete_text,
      CombocashLevelcomplete_text, ItemdropsLevelcomplete_text, totalrewardLevelcomplete_text;
  Ref<Text> messionLevelFail_text, zombiekilledLevelFail_text, headshotCashLevelFail_text,
      CombocashLevelFail_text, ItemdropsLevelFail_text, totalrewardLevelFail_text;
  Ref<Text> messionLevelPause_text, zombiekilledLevelPause_text, headshotCashLevelPause_text;

  Ref<AudioSource> tap_sound, GP_Music1, GP_Music2, GP_Music3;
  Ref<Text> Grenade_text, Healthkit_text;

  // The game's store listing, opened by "rate us". Only http and https addresses are opened.
  std::string rateUsUrl;

  static Ref<GamePlayUIManager> instance;

  static constexpr float kCompleteDelay = 2.5f;  // game seconds from the target kill to the panel
  static constexpr float kHealthKitHitPoints = 200.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Outcome.
  void levelcompletdelay_fn();
  void levelcmplt_fn();
  void levelfail_fn();
  void next_fn();
  void restart_fn();
  // The complete panel's replay: the level just won, although the complete step has already
  // stored the next one. Elsewhere it is restart_fn.
  void replay_fn();
  void home_fn();

  // In-level controls.
  void pause_fn();
  // The pause without its tap and its advert, for the game losing the screen (another window, a
  // hidden page): going away is not rewarded with an advert.
  void pauseWithoutAd();
  void resume_fn();
  void Healthkit_fn();
  void headshort_fn();
  void cashon_fn();
  void FiveStar_click();
  void Rate_Us_Yes();
  void Rate_Us_No();

  // Starts the level's music again where it stands stopped, when "Music" is on: the briefing
  // hides the level's sound objects, which stops what they play.
  void startMusic();

  // The reward of a finished level for these counts: 2 per kill and 5 per headshot, saturating.
  static int reward(int kills, int headshots);

 private:
  void tap();
  void fillRewardTexts(Text* kills, Text* headshotCash, Text* combo, Text* drops, Text* total) const;
  void payReward();
  void popUp(const Ref<GameObject>& image, const Ref<GameObject>& anchor, const char* parameter);
  bool setUpDone_ = false;
  int wonLevel_ = -1;  // the level the complete step advanced from
};

}  // namespace ql
