#pragma once
// The level's kill tally: zombies killed, headshot kills, and the per-level kill targets. The
// kill that reaches the level's target starts the complete step of the UI manager.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class GameManager : public Component {
 public:
  int killcount = 0;
  int headshot = 0;              // raised by the head hit zone after a killing head shot
  std::vector<int> Killcounter;  // kill target of each level 0..29
  static Ref<GameManager> instance;

  void Awake() override;

  void zombiekill();
  // The current level's target; empty when the table has no entry for it.
  bool targetFor(int level, int& target) const;
};

}  // namespace ql
