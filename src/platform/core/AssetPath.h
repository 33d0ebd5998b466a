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

}  // namespace ql
