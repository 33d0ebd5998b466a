#pragma once
// Outgoing addresses (store listing, developer page) come from settings; only plain web
// addresses are handed on to the system's opener.
#include <string_view>

namespace ql {

// True for an "http://" or "https://" address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);

}  // namespace ql
