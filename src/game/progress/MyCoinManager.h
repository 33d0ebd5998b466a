#pragma once
// The wallet: the one owner of the coin, gold and energy balances. It keeps no balance in memory:
// every read goes to the store and every change is written at once. It also pays the video reward,
// owns the reset switch that wipes saved progress, and drives the watch-video button.
#include "platform/core/Component.h"

namespace ql {

class MyCoinManager : public Component {
 public:
  int Coins = 0;    // starting coins: the balance while "TotalCoins" was never written
  int Gold = 0;     // starting gold
  int Energy = 70;  // starting energy
  static Ref<MyCoinManager> Instance;
  bool ClearGameData = false;
  Ref<GameObject> Congratulation_pnl;
  Ref<GameObject> videonotavail;
  int counter = 0;  // watch-video cool-down ticks

  void Awake() override;
  void Start() override;

  int GetCoins() const;
  void SetCoins(int value);
  int GetGold() const;
  void SetGold(int value);
  int GetEnergy() const;
  void SetEnergy(int value);
  // Read, add with saturation at the 32-bit limits, write back.
  void AddCoins(int delta);
  void AddGold(int delta);

  void Reward();
  void showrewardedvideo();
  void off();
  void Count();
};

}  // namespace ql
