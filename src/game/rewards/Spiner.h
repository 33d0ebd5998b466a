#pragma once
// The spin screen: a reel of reward pictures that spins on the spin button, a slider that shows how
// many spins were ever made, and the draw that fills each new reel so that it begins with the
// three rewards on which the last one stopped. A spin credits nothing: the reel is a display.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

// One entry of the reel's reward table. RewardID and rewardValue travel with the table for the
// day a spin pays out; nothing reads them now.
struct spinRewardsData {
  std::string RewardID;
  std::string RewardIcon;  // picture shown in the cell
  std::string RewardName;  // name shown under it
  int rewardValue = 0;
};

class Spiner : public Component {
 public:
  Ref<GameObject> spinnerItem;  // the reel to copy: cells (images), their names (texts), an animator
  Ref<Slider> SpinSlider;
  Ref<Animator> spinnerItem_animator;
  std::vector<Ref<Image>> spiningImagesSprites;
  std::vector<Ref<Text>> spiningImagesText;
  std::string SpinItemSprite;
  int spinCount = 0;
  Ref<Button> spinButton;
  std::vector<spinRewardsData> _spinRewardsData;
  // The reward table's file under the assets folder; empty keeps `_spinRewardsData` as set.
  std::string rewardsFile = "config/spin_rewards.json";
  std::vector<spinRewardsData> idForLastRewads;
  Ref<GameObject> spingobj;
  Ref<GameObject> tempSpingobj;

  void Awake() override;
  void Start() override;

  void Spin();
  void SpinCopmleted();
  void InstantiateSpin();
  void UpdateSpinCountUI();

 private:
  void showCell(size_t cell, const spinRewardsData& reward);
  bool warnedEmptyTable_ = false;
};

}  // namespace ql
