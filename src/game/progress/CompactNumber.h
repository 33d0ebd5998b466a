#pragma once
// Numbers for small boxes: a balance or a stat said in at most six characters (a sign aside), so
// it never runs under the next widget. Up to 99,999 the digits are grouped; above, the number is
// shortened to three figures and a suffix ("180K", "1.2M", "180M", "2.1B"), always rounded down so
// a player is never shown more than there is.
#include <string>

namespace ql {

std::string compactNumber(long long value);

}  // namespace ql
