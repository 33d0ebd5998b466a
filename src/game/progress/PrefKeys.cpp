#include "game/progress/PrefKeys.h"

namespace ql::keys {

// Gun numbers are never negative; a negative one (bad data) is written as its magnitude so the key
// still has the plain-digits form.
static std::string digits(int n) {
  long long v = n;
  if (v < 0) v = -v;
  return std::to_string(v);
}

std::string gunKey(int gun, std::string_view suffix) { return digits(gun) + std::string(suffix); }
std::string priceKey(int gunId) { return "price" + digits(gunId); }
std::string upgradeKey(int gunId) { return "upgrade" + digits(gunId); }
std::string skinKey(int gunId, std::string_view skinId) {
  return "skin" + digits(gunId) + std::string(skinId);
}

}  // namespace ql::keys
