#pragma once
// The main menu's three outgoing addresses, read from a settings file (assets/config/links.json):
//
//   {"rateUs": "https://...", "moreGames": "https://...", "privacyPolicy": "https://..."}
//
// Only plain web addresses are accepted (http or https, no blanks, quotes or control characters),
// because they go to the system's address opener. A missing file, bad JSON or a bad entry is one
// message; each bad or missing entry keeps its built-in address.
#include <string>
#include <string_view>

#include "platform/core/WebAddress.h"

namespace ql {

struct MenuLinks {
  std::string rateUs = "https://play.google.com/store/apps/details?id=com.quarantineline.game";
  std::string moreGames = "https://play.google.com/store/apps/developer?id=Quarantine+Line+Studio";
  std::string privacyPolicy = "https://quarantineline.github.io/privacy-policy.html";
};

struct MenuLinksLoad {
  MenuLinks links;
  std::string error;  // empty when every entry was read from the file
};

MenuLinksLoad parseMenuLinks(std::string_view json, std::string_view label);
MenuLinksLoad loadMenuLinks(const std::string& path);

}  // namespace ql
