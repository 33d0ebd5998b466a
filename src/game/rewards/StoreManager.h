#pragma once
// The store screen: a gold tab and a cash tab, and one button per pack. A pack adds its fixed
// amount to the wallet at once; there is no payment step and no limit on how often it is taken.
#include <span>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ql {

enum class PackBalance { Coins, Gold };

struct StorePack {
  std::string_view handler;  // the button's handler name
  PackBalance balance;
  int amount;
};

class StoreManager : public Component {
 public:
  Ref<GameObject> gold_Pnl;
  Ref<GameObject> cash_Pnl;
  Ref<GameObject> Cash_Highlighter;
  Ref<GameObject> Gold_Highlighter;
  Ref<AudioSource> tap_sound;

  // The seventeen packs, cash packs first.
  static std::span<const StorePack> packs();

  void Start() override;

  void Gold_btn_fn();
  void cash_btn_fn();

  void dailypack_fn();
  void Lowprice_fn();
  void tinycashpack_fn();
  void midiumcashpack_fn();
  void deluxcashpack_fn();
  void largecashpack_fn();
  void xlargecashpack_fn();
  void hugecashpack_fn();
  void dailypackt_fn();
  void lowpricegoldpack_fn();
  void tinygoldpack_fn();
  void dailygoldpack_fn();
  void mediumgoldpack_fn();
  void deluxgoldpack_fn();
  void largegoldpack_fn();
  void xlargegoldpack_fn();
  void hugegoldpack_fn();

 private:
  void take(std::string_view handler);
};

}  // namespace ql
