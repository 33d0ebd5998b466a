#pragma once
// The arsenal's gun pictures, drawn by the game's own renderer from the same models the player
// holds: each of the 42 entries' gun, painted as the level's loadout paints it, seen from its
// right side under a studio light, on a transparent background. Written as
// <dir>/<iconMain>.png (512x256) and <dir>/<iconSmall>.png (192x96 for a base gun, 112x56 for
// a skin), the names the balance table gives (e.g. "arsenal/icons/minigun_chrome"), so
// scripts/generators/gun_icons.py copies them over assets/ui/.
#include <string>

namespace ql {

// The exit code: 0 when every picture was written; a missing display or table is reported.
int writeArsenalPictures(const std::string& assetsDir, const std::string& dir);

}  // namespace ql
