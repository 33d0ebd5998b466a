#pragma once
// One skin of a base gun as list data: its price lives under "skin" + gun id + skin id, and a
// price of 0 means the skin is bought.
#include <string>

namespace ql {

class PrefsStore;

struct GunSkins {
  int _gunID = 0;
  std::string _skinID;  // the skin's own id; InitSkins replaces it with the composed key
  int _gunSkinPrice = 0;
  std::string skinIcon;
  bool _isSkinPurchased = false;

  void InitSkins(PrefsStore& prefs);
  bool isSkinPurchased(PrefsStore& prefs);
  int gunSkinPrice(PrefsStore& prefs);
  void setGunSkinPrice(PrefsStore& prefs, int value);
};

}  // namespace ql
