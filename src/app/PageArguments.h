#pragma once
// The command line of a run in the browser, read from the page's address:
// "index.html?level=4&bot=1&seed=1" is "--level 4 --bot --headless --seed 1". A switch is on with
// an empty value, 1, true or yes, and off with 0, false or no; other keys take their value as the
// option's argument. A bot in the page plays headless (as fast as the browser allows) unless
// "watch=1" asks to see it play.
#include <string>
#include <string_view>
#include <vector>

namespace ql {

std::vector<std::string> argsFromQuery(std::string_view query);

}  // namespace ql
