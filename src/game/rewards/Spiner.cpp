/*
 * Runs the spin screen by building a reel, starting its spin and swapping in a new reel when it
 * stops. Awake loads the reward table before Start builds the first reel from it. Spin sets the
 * animator's trigger and locks the button; the end of the motion comes back as SpinCopmleted,
 * which unlocks it and calls InstantiateSpin again. idForLastRewads carries the last three rewards
 * from one reel to the next, so the swap keeps the same pictures in the window.
 */
#include "game/rewards/Spiner.h"

#include <algorithm>
#include <climits>

#include "game/progress/PrefKeys.h"
#include "game/rewards/SpinRewardsFile.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LocalizedText.h"

namespace ql {

namespace {
constexpr int kCarriedCells = 3;  // what the window shows when a reel stops
}

void Spiner::Awake() {
  if (rewardsFile.empty()) return;
  SpinRewardsLoad table = loadSpinRewards(assetFile(engine().assetsDir(), rewardsFile));
  if (!table.error.empty()) {
    logLine(table.error);  // the scene's own table (often none) stays
    return;
  }
  _spinRewardsData = std::move(table.rewards);
}

void Spiner::Start() {
  spinCount = prefs().getInt(keys::SpinCounter);
  if (Slider* s = SpinSlider.get()) s->setValue(static_cast<float>(spinCount));
  InstantiateSpin();
}

// Cell numbers index the image and text lists separately, so the reel's nth text must belong to
// its nth image. A cell missing from either list is skipped there. RewardName goes along with the
// lookup key made from RewardID.
void Spiner::showCell(size_t cell, const spinRewardsData& reward) {
  if (cell < spiningImagesSprites.size())
    if (Image* img = spiningImagesSprites[cell].get()) {
      img->sprite = reward.RewardIcon;
      img->SetNativeSize();
    }
  if (cell < spiningImagesText.size())
    if (Text* t = spiningImagesText[cell].get())
      LocalizedText::show(*t, "spin.reward." + reward.RewardID, {}, reward.RewardName);
}

void Spiner::InstantiateSpin() {
  // tempSpingobj holds the finished reel, parked by SpinCopmleted; it is removed before its
  // replacement is built.
  if (GameObject* old = tempSpingobj.get()) {
    engine().destroy(*old);
    tempSpingobj.reset();
  }
  const GameObject* proto = spinnerItem.get();
  GameObject* reel = proto ? engine().instantiate(*proto, &gameObject()) : nullptr;
  if (!reel) {
    logLine("Spiner: no reel to build");
    return;
  }
  // The reel may be kept as a hidden prototype inside the screen; the copy is what shows.
  reel->name = "Reel";
  reel->setActive(true);
  spingobj = Ref<GameObject>(reel);
  spinnerItem_animator = Ref<Animator>(reel->getComponentInChildren<Animator>());
  // The lists still refer to the previous reel's parts, so they are emptied and refilled from the
  // new copy.
  spiningImagesSprites.clear();
  for (Image* i : reel->getComponentsInChildren<Image>()) spiningImagesSprites.emplace_back(i);
  spiningImagesText.clear();
  for (Text* t : reel->getComponentsInChildren<Text>()) spiningImagesText.emplace_back(t);
  const int cells = static_cast<int>(spiningImagesSprites.size());

  // The new reel opens on the rewards the last one stopped at (the list holds them last cell first).
  const int carried = static_cast<int>(idForLastRewads.size());
  // For a ten-cell reel that stopped on cells 7, 8 and 9, the list holds 9, 8, 7; reading it from
  // the back puts 7, 8 and 9 into cells 0, 1 and 2.
  for (int k = 0; k < carried && k < cells; ++k)
    showCell(static_cast<size_t>(k), idForLastRewads[static_cast<size_t>(carried - 1 - k)]);
  // Emptied only after the carried cells are shown, and before the draw below collects this reel's
  // own last three.
  idForLastRewads = {};

  const int entries = static_cast<int>(_spinRewardsData.size());
  if (entries == 0) {
    if (!warnedEmptyTable_) logLine("Spiner: the reward table is empty; the reel stays blank");
    warnedEmptyTable_ = true;
  } else {
    // Starts after the carried cells so that they are not overwritten.
    for (int i = carried; i < cells; ++i) {
      // The table's last entry is never drawn; a one-entry table always shows its entry.
      int r = random().range(0, std::max(1, entries - 1));
      const spinRewardsData& reward = _spinRewardsData[static_cast<size_t>(r)];
      showCell(static_cast<size_t>(i), reward);
      if (i >= cells - kCarriedCells) idForLastRewads.push_back(reward);
    }
  }
  // Puts the last cell first, the order the carry loop above expects on the next build.
  std::reverse(idForLastRewads.begin(), idForLastRewads.end());
}

// The button stays locked until SpinCopmleted, so a second tap cannot count another spin. The
// count goes up at the start of the spin, not at its end.
void Spiner::Spin() {
  if (Animator* a = spinnerItem_animator.get()) a->SetTrigger("StartSpin");
  if (Button* b = spinButton.get()) b->interactable = false;
  UpdateSpinCountUI();
}

// Works from the stored count, not from spinCount, which this class sets only in Start.
void Spiner::UpdateSpinCountUI() {
  // The count has no ceiling of its own; it saturates rather than wrap after 2^31 spins.
  int count = prefs().getInt(keys::SpinCounter);
  if (count < INT_MAX) ++count;
  if (Slider* s = SpinSlider.get()) s->setValue(static_cast<float>(count));
  prefs().setInt(keys::SpinCounter, count);
}

void Spiner::SpinCopmleted() {
  logLine("Spin Completed Successfully");
  if (Button* b = spinButton.get()) b->interactable = true;
  // The finished reel must be parked before the rebuild, which overwrites spingobj; otherwise the
  // old reel would stay on screen beside the new one.
  tempSpingobj = spingobj;
  InstantiateSpin();
}

QL_REFLECT(Spiner) {
  t.field("spinnerItem", &Spiner::spinnerItem);
  t.field("SpinSlider", &Spiner::SpinSlider);
  t.field("spinnerItem_animator", &Spiner::spinnerItem_animator);
  t.field("spiningImagesSprites", &Spiner::spiningImagesSprites);
  t.field("spiningImagesText", &Spiner::spiningImagesText);
  t.field("SpinItemSprite", &Spiner::SpinItemSprite);
  t.field("spinCount", &Spiner::spinCount);
  t.field("spinButton", &Spiner::spinButton);
  t.field("rewardsFile", &Spiner::rewardsFile);
  t.field("spingobj", &Spiner::spingobj);
  t.field("tempSpingobj", &Spiner::tempSpingobj);
  t.method("Spin", &Spiner::Spin);
  t.method("SpinCopmleted", &Spiner::SpinCopmleted);
  t.method("InstantiateSpin", &Spiner::InstantiateSpin);
  t.method("UpdateSpinCountUI", &Spiner::UpdateSpinCountUI);
}

}  // namespace ql
