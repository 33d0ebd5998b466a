// The stored names of saved progress, letter for letter. Every player's store holds these
// strings: a key spelt differently in the catalogue would orphan what they saved, so each is
// written out here rather than read through the constants the code uses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/progress/PrefKeys.h"

namespace ql {
namespace {

TEST(SavedKeys, EveryFixedKeyIsStoredUnderItsOwnSpelling) {
  struct Key {
    std::string_view catalogue;
    const char* stored;
  } keys[] = {
      {keys::TotalCoins, "TotalCoins"},
      {keys::TotalGold, "TotalGold"},
      {keys::TotalEnergy, "TotalEnergy"},
      {keys::CurrentLevel, "CurrentLevel"},
      {keys::OpenLevels, "OpenLevels"},
      {keys::IsFirstTIme, "IsFirstTIme"},
      {keys::Healthkit, "Healthkit"},
      {keys::Grenade, "Grenade"},
      {keys::currActiveGun, "currActiveGun"},
      {keys::CurrentEquipedGun, "CurrentEquipedGun"},
      {keys::LastEquipedGun, "LastEquipedGun"},
      {keys::GoldConversion, "GoldConversion"},
      {keys::Music, "Music"},
      {keys::Sound, "Sound"},
      {keys::Graphics, "Graphics"},
      {keys::Senstivity, "Senstivity"},
      {keys::FirstSensetivtity, "FirstSensetivtity"},
      {keys::FirstTime, "FirstTime"},
      {keys::SpinCounter, "SpinCounter"},
      {keys::wAmmo12, "wAmmo12"},
      {keys::wAmmo13, "wAmmo13"},
      {keys::InvertY, "InvertY"},
  };
  for (const Key& k : keys) EXPECT_EQ(k.catalogue, k.stored);
}

TEST(SavedKeys, PerGunKeysJoinThePlainGunNumberAndTheirText) {
  struct Key {
    std::string composed;
    const char* stored;
  } keys[] = {
      {keys::gunKey(3, keys::Damage), "3Damage"},
      {keys::gunKey(13, keys::Damage), "13Damage"},
      {keys::gunKey(0, keys::Accuracy), "0Accuracy"},
      {keys::gunKey(7, keys::Reload), "7Reload"},
      {keys::gunKey(41, keys::Magzine), "41Magzine"},
      {keys::gunKey(10, keys::Upgrade), "10Upgrade"},
      {keys::gunKey(2, keys::FirstTimeActive), "2FirstTimeActive"},
      {keys::gunKey(14, keys::Amoo), "14Amoo"},
      {keys::gunKey(5, keys::FirstTimeAmoo), "5FirstTimeAmoo"},
      {keys::priceKey(3), "price3"},
      {keys::priceKey(40), "price40"},
      {keys::upgradeKey(12), "upgrade12"},
      {keys::skinKey(3, "Woodland"), "skin3Woodland"},
  };
  for (const Key& k : keys) EXPECT_EQ(k.composed, k.stored);
}

}  // namespace
}  // namespace ql
