/*
 * Turns a page's query string into the argument list that a command line would give.
 * argsFromQuery() cuts the text at "&" and "=", decodes both halves, and sorts keys into bare
 * switches and options with a value; the choice to run a bot headless waits until all keys are
 * read.
 */
#include "app/PageArguments.h"

#include <algorithm>
#include <array>

namespace ql {

namespace {

// Keys that become a bare "--key"; "watch" is missing because it is used up here and never passed
// on.
constexpr std::array<std::string_view, 5> kSwitches = {"headless", "bot", "god", "help", "version"};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: "+" is a space, "%41" is "A"; a broken escape stays as written.
std::string decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a plus sign, which is not taken for a space since the loop
      // has moved past it.
      out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool switchOn(const std::string& v) { return v.empty() || v == "1" || v == "true" || v == "yes"; }
bool switchOff(const std::string& v) { return v == "0" || v == "false" || v == "no"; }

}  // namespace

std::vector<std::string> argsFromQuery(std::string_view query) {
  std::vector<std::string> args;
  bool bot = false, headless = false, watch = false;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    // Decoded only after the cut, so an encoded "&" or "=" stays part of its key or value.
    const std::string key = decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string{} : decode(pair.substr(eq + 1));
    if (key.empty()) continue;
    if (key == "watch") {
      watch = switchOn(value);
      continue;
    }
    if (std::find(kSwitches.begin(), kSwitches.end(), key) != kSwitches.end()) {
      if (switchOff(value)) continue;
      if (!switchOn(value)) {
        // Left for the parser to refuse, with the value it was given.
        args.push_back("--" + key + "=" + value);
        continue;
      }
      if (key == "bot") bot = true;
      if (key == "headless") headless = true;
      args.push_back("--" + key);
      continue;
    }
    args.push_back("--" + key);
    // Pushed even when empty, so the option still gets an argument.
    args.push_back(value);
  }
  // Decided after the loop because "watch" or "headless" may follow "bot" in the query.
  if (bot && !headless && !watch) args.push_back("--headless");
  return args;
}

}  // namespace ql
