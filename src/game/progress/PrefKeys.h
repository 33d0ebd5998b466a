#pragma once
// Every key of saved progress, letter for letter as stored (odd spellings are part of the stored
// format: "IsFirstTIme", "Senstivity", "FirstSensetivtity", "Amoo", "Magzine").
#include <string>
#include <string_view>

namespace ql::keys {

inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view TotalGold = "TotalGold";
inline constexpr std::string_view TotalEnergy = "TotalEnergy";
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view OpenLevels = "OpenLevels";
inline constexpr std::string_view IsFirstTIme = "IsFirstTIme";
inline constexpr std::string_view Healthkit = "Healthkit";
inline constexpr std::string_view Grenade = "Grenade";
inline constexpr std::string_view currActiveGun = "currActiveGun";
inline constexpr std::string_view CurrentEquipedGun = "CurrentEquipedGun";
inline constexpr std::string_view LastEquipedGun = "LastEquipedGun";
inline constexpr std::string_view GoldConversion = "GoldConversion";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Graphics = "Graphics";
inline constexpr std::string_view Senstivity = "Senstivity";  // the one float key
inline constexpr std::string_view FirstSensetivtity = "FirstSensetivtity";
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view SpinCounter = "SpinCounter";
inline constexpr std::string_view wAmmo12 = "wAmmo12";
inline constexpr std::string_view wAmmo13 = "wAmmo13";
// Added by us: 0 = looking up moves the view up (default), 1 = inverted vertical look. Written by
// the settings panel; the player camera reads it.
inline constexpr std::string_view InvertY = "InvertY";
// Added by us: 1 = the view shakes on blasts and bobs with each step (default), 0 = neither.
// Written by the settings panel; the camera's animation rig reads it.
inline constexpr std::string_view ScreenShake = "ScreenShake";

// Per-gun keys: the gun number in plain decimal (no sign, no leading zeros) and a fixed text,
// with no separator: gunKey(3, "Damage") is "3Damage", gunKey(13, "Damage") is "13Damage".
inline constexpr std::string_view Damage = "Damage";
inline constexpr std::string_view Accuracy = "Accuracy";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view Magzine = "Magzine";
inline constexpr std::string_view Upgrade = "Upgrade";
inline constexpr std::string_view FirstTimeActive = "FirstTimeActive";
inline constexpr std::string_view Amoo = "Amoo";
inline constexpr std::string_view FirstTimeAmoo = "FirstTimeAmoo";

std::string gunKey(int gun, std::string_view suffix);     // "3Damage"
std::string priceKey(int gunId);                          // "price3"
std::string upgradeKey(int gunId);                        // "upgrade3"
std::string skinKey(int gunId, std::string_view skinId);  // "skin3" + skin id

}  // namespace ql::keys
