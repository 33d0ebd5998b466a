#pragma once
// Names of asset files come from content (scene fields, templates, settings). A safe one is a
// relative path inside the assets folder: not empty, not absolute, no ".." part, no backslash or
// control character. Subfolders ("config/guns.json", "arsenal/icons/minigun") are fine.
#include <string>
#include <string_view>

namespace ql {

bool isSafeAssetPath(std::string_view relative);
// assetsDir + "/" + relative, or empty for an unsafe name (which reads as a missing file).
std::string assetFile(const std::string& assetsDir, std::string_view relative);

// The running program's own file (empty where the system cannot say).
std::string programFile();
// Where the game's assets are, found from the program's file so that a copied or installed game
// reads its own: `override` when given (QL_ASSETS_DIR), else <program's folder>/../share/
// quarantine-line (an install), else <program's folder>/assets (a build folder or an unpacked
// game). A folder counts when it holds scenes/. Empty when none does; `looked` then lists the
// places tried.
std::string findAssetsDir(const std::string& override, const std::string& program, std::string& looked);

}  // namespace ql
