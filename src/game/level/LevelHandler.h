#pragma once
// The first level's briefing: the HUD controls are hidden while three mission texts are typed
// out one after another; the third press of the continue button brings the HUD back and releases
// the level's start (the hospital director waits for `levelstart`).
#include "platform/core/Component.h"

namespace ql {

class LevelHandler : public Component {
 public:
  Ref<GameObject> objectivepanel;
  Ref<GameObject> task1, task2, task3;
  Ref<GameObject> controlls, Ammo_text, ShadoAmmo_text, GameSounds;
  bool levelstart = false;
  int counter = 0;  // presses of the continue button
  static Ref<LevelHandler> instance;

  static constexpr int kBriefingLevel = 0;

  void Awake() override;
  void OnEnable() override;

  void CutScene();
  void CutScene_end();

 private:
  bool enabledOnce_ = false;
};

}  // namespace ql
