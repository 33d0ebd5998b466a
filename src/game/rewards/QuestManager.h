#pragma once
// The quest screen: the main and daily tabs, the confirmation panel the cards open, and the rank bar
// that climbs one step per claimed quest. Nothing here is saved: a rebuilt screen starts afresh.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

class QuestManager : public Component {
 public:
  Ref<GameObject> Mainquest_pnl;
  Ref<GameObject> Dailyquest_pnl;
  Ref<GameObject> Mainquest_highliter;
  Ref<GameObject> Dailyquest_highliter;
  Ref<GameObject> Confirm_pnl;
  Ref<Slider> Rank_Slider;
  Ref<Text> anwser_text;
  Ref<Text> price_text;
  Ref<AudioSource> tap_sound;

  void Start() override;

  void Mainquest_btn_fn();
  void Dailyquest_btn_fn();
  void no_fn();
};

}  // namespace ql
