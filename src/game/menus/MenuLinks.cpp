/*
 * Turns the text of a settings file into the menu's addresses. loadMenuLinks reads the whole file
 * and hands it to parseMenuLinks, which starts from the built-in addresses and overwrites one only
 * after its entry has passed the checks, so the links are filled in even when error is set. Faults
 * are gathered along the way and joined into a single message.
 */
#include "game/menus/MenuLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace ql {

namespace {

std::string joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += (out.empty() ? "" : "; ") + f;
  return out;
}

}  // namespace

MenuLinksLoad parseMenuLinks(std::string_view text, std::string_view label) {
  MenuLinksLoad out;
  const std::string where(label);
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, caught
  // below together with valid JSON that is no object, such as [1].
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.error = where + ": not a JSON object of addresses; using the built-in addresses";
    return out;
  }
  std::vector<std::string> faults;
  struct Slot {
    const char* key;
    std::string* target;
  };
  const Slot slots[] = {{"rateUs", &out.links.rateUs},
                        {"moreGames", &out.links.moreGames},
                        {"privacyPolicy", &out.links.privacyPolicy}};
  // An unknown key changes no address, so error can be set although all three entries were read.
  for (const auto& item : doc.items()) {
    bool known = false;
    for (const Slot& s : slots) known = known || item.key() == s.key;
    if (!known) faults.push_back("unknown key \"" + item.key() + "\"");
  }
  // The string test has to come before the address test, because get_ref throws on a value of
  // another type.
  for (const Slot& s : slots) {
    auto it = doc.find(s.key);
    if (it == doc.end()) {
      faults.push_back(std::string("\"") + s.key + "\" is missing");
    } else if (!it->is_string() || !isSafeWebAddress(it->get_ref<const std::string&>())) {
      faults.push_back(std::string("\"") + s.key + "\" is not an http or https address");
    } else {
      *s.target = it->get<std::string>();
    }
  }
  if (!faults.empty()) out.error = where + ": " + joined(faults) + "; the others keep their built-in address";
  return out;
}

MenuLinksLoad loadMenuLinks(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MenuLinksLoad out;
    out.error = path + ": cannot read the file; using the built-in addresses";
    return out;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseMenuLinks(ss.str(), path);
}

}  // namespace ql
