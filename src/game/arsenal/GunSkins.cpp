/*
 * Reads and writes one skin's price in the store and derives from it whether the skin is bought.
 */
#include "game/arsenal/GunSkins.h"

#include "game/progress/PrefKeys.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

// Call it once, before the other methods: they look up the composed key, and a second run would
// compose a key from a key.
void GunSkins::InitSkins(PrefsStore& prefs) {
  _skinID = keys::skinKey(_gunID, _skinID);
  _gunSkinPrice = prefs.getInt(_skinID, _gunSkinPrice);
  _isSkinPurchased = _gunSkinPrice == 0;
}

bool GunSkins::isSkinPurchased(PrefsStore& prefs) {
  _isSkinPurchased = gunSkinPrice(prefs) == 0;
  return _isSkinPurchased;
}

int GunSkins::gunSkinPrice(PrefsStore& prefs) {
  _gunSkinPrice = prefs.getInt(_skinID, _gunSkinPrice);
  return _gunSkinPrice;
}

void GunSkins::setGunSkinPrice(PrefsStore& prefs, int value) {
  _gunSkinPrice = value;
  prefs.setInt(_skinID, value);
}

}  // namespace ql
