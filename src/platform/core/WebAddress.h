#pragma once
// Outgoing addresses come from settings and go to the system's address opener, so only plain web
// addresses pass: http:// or https:// followed by a host, printable ASCII only, no blanks, quotes,
// backslashes or angle brackets, at most 2048 characters.
#include <string_view>

namespace ql {

bool isSafeWebAddress(std::string_view url);

}  // namespace ql
