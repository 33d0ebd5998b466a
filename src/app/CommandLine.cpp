#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/CharConv.h"

namespace ql {

namespace {
// The longest limits a run may have: a day of game time, and as many steps at 60 a second.
constexpr double kMaxSeconds = 86400.0;
constexpr long kMaxFrames = 86400L * 60;

enum class Read { Ok, Bad, TooLarge };

template <class T>
Read readNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto r = fromChars(b, e, out);
  if (r.ptr != e || s.empty()) return Read::Bad;
  // Out of range below zero, or a fraction too small to hold, is simply not a valid value.
  if (r.ec == std::errc::result_out_of_range)
    return s[0] == '-' || s.find("e-") != std::string::npos || s.find("E-") != std::string::npos
               ? Read::Bad
               : Read::TooLarge;
  return r.ec == std::errc() ? Read::Ok : Read::Bad;
}

template <class T>
bool number(const std::string& s, T& out) {
  return readNumber(s, out) == Read::Ok;
}

// Reads a positive limit up to `most`; an error names the option and says what is wrong.
template <class T>
bool limit(const std::string& option, const std::string& s, T most, const char* what, T& out,
           std::string& error) {
  const Read r = readNumber(s, out);
  if (r == Read::TooLarge || (r == Read::Ok && out > most)) {
    error = option + " is too large (at most " + std::to_string(static_cast<long>(most)) + ")";
    return false;
  }
  if (r != Read::Ok || !(out > 0)) {
    error = option + " takes " + what;
    return false;
  }
  return true;
}
// "0,1,5": whole numbers in lo..hi, at least one, each once.
bool numberList(const std::string& s, int lo, int hi, std::vector<int>& out) {
  out.clear();
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t comma = std::min(s.find(',', start), s.size());
    int n = 0;
    if (!number(s.substr(start, comma - start), n) || n < lo || n > hi) return false;
    if (std::find(out.begin(), out.end(), n) != out.end()) return false;
    out.push_back(n);
    start = comma + 1;
  }
  return !out.empty();
}
}  // namespace

namespace {

// Options that take no value.
bool readFlag(const std::string& a, CommandLine& c) {
  if (a == "--headless")
    c.headless = true;
  else if (a == "--god")
    c.god = true;
  else if (a == "--help" || a == "-h")
    c.help = true;
  else if (a == "--version")
    c.version = true;
  else
    return false;
  return true;
}

// Options whose value is a name or a path, kept as given; nullptr for any other option.
std::string* textOption(const std::string& a, CommandLine& c) {
  static const std::pair<const char*, std::string CommandLine::*> kTexts[] = {
      {"--scene", &CommandLine::scene},           {"--data-dir", &CommandLine::dataDir},
      {"--screenshot", &CommandLine::screenshot}, {"--log", &CommandLine::logFile},
      {"--record", &CommandLine::record},         {"--replay", &CommandLine::replay},
      {"--gallery", &CommandLine::gallery},       {"--balance-report", &CommandLine::balanceReport},
  };
  for (const auto& [name, member] : kTexts)
    if (a == name) return &(c.*member);
  return nullptr;
}

bool isNumberOption(const std::string& a) {
  for (const char* n :
       {"--seeds", "--tiers", "--balance-levels", "--level", "--seed", "--seconds", "--frames"})
    if (a == n) return true;
  return false;
}

// The value of a number option into c; false with c.error set when it is not one.
bool readNumberOption(const std::string& a, const std::string& v, CommandLine& c) {
  if (a == "--seeds") {
    if (number(v, c.seeds) && c.seeds >= 1 && c.seeds <= 100) return true;
    c.error = "--seeds takes a whole number from 1 to 100";
  } else if (a == "--tiers") {
    if (numberList(v, 30, 80, c.tiers) &&
        std::none_of(c.tiers.begin(), c.tiers.end(), [](int t) { return t % 10 != 0; }))
      return true;
    c.error = "--tiers takes Damage levels from 30, 40, 50, 60, 70, 80, separated by commas";
  } else if (a == "--balance-levels") {
    if (numberList(v, 0, 29, c.balanceLevels)) return true;
    c.error = "--balance-levels takes level numbers from 0 to 29, separated by commas";
  } else if (a == "--level") {
    int n = 0;
    if (number(v, n) && n >= 0 && n <= 29) {
      c.level = n;
      return true;
    }
    c.error = "--level takes a level number from 0 to 29";
  } else if (a == "--seed") {
    uint64_t n = 0;
    const Read r = readNumber(v, n);
    if (r == Read::Ok) {
      c.seed = n;
      return true;
    }
    c.error = r == Read::TooLarge ? "--seed is too large" : "--seed takes a whole number";
  } else if (a == "--seconds") {
    double d = 0;
    if (!limit(a, v, kMaxSeconds, "a positive number", d, c.error)) return false;
    c.seconds = d;
    return true;
  } else if (a == "--frames") {
    long n = 0;
    if (!limit(a, v, kMaxFrames, "a positive whole number", n, c.error)) return false;
    c.frames = n;
    return true;
  }
  return false;
}

// "--bot" with its optional skill name ("--bot human"); false with c.error set on a bad name.
bool readBot(const std::vector<std::string>& args, size_t& i, CommandLine& c) {
  c.bot = true;
  if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
    c.botSkill = args[++i];
    if (c.botSkill != "sharp" && c.botSkill != "human") {
      c.error = "--bot takes sharp or human (or nothing: sharp)";
      return false;
    }
  }
  return true;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine c;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        c.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (readFlag(a, c)) continue;
    if (a == "--bot") {
      if (!readBot(args, i, c)) break;
      continue;
    }
    if (std::string* text = textOption(a, c)) {
      if (!value(*text)) break;
      // An empty folder name would quietly mean the player's own progress.
      if (a == "--data-dir" && text->empty()) {
        c.error = "--data-dir needs a folder name";
        break;
      }
      continue;
    }
    if (isNumberOption(a)) {
      std::string v;
      if (!value(v) || !readNumberOption(a, v, c)) break;
      continue;
    }
    c.error = "unknown option " + a;
    break;
  }
  return c;
}

std::string CommandLine::usage() {
  return "usage: qline [--headless] [--scene NAME] [--level N] [--bot [human]] [--seed S] [--seconds T]\n"
         "             [--frames N] [--data-dir DIR] [--screenshot FILE.png] [--log FILE] [--god]\n"
         "             [--record FILE] [--replay FILE] [--help] [--version]\n"
         "       qline --headless --balance-report DIR [--bot [human]] [--seeds K] [--tiers 30,50,80]\n"
         "       qline --gallery DIR [--seed S]\n"
         "  --headless        no window and no sound; log lines go to standard error\n"
         "  --scene NAME      start in this scene (default MM, the main menu)\n"
         "  --level N         play level N (0 to 29) on its map\n"
         "  --bot [human]     let the built-in bot play (human: as a new player would)\n"
         "  --seed S          seed of the game's random source (default 1)\n"
         "  --seconds T       stop after T seconds of game time (at most 86400)\n"
         "  --frames N        stop after N frames; with --seconds, whichever comes first\n"
         "  --data-dir DIR    where saved progress lives (default $XDG_DATA_HOME/quarantine-line)\n"
         "  --screenshot F    save the last frame as a PNG\n"
         "  --log FILE        also write every log line to FILE\n"
         "  --god             the player takes no damage\n"
         "  --record FILE     record the input of this run; --replay FILE plays one back\n"
         "  --gallery DIR     fixed-seed pictures of each map in play, a kill and the menus, as\n"
         "                    DIR/*.png (drawn off screen; saved progress is not touched)\n"
         "  --balance-report DIR  both bots (or the one --bot names) play every level over K seeds\n"
         "                    (default 3) and the gun's Damage tiers; writes DIR/balance.md,\n"
         "                    DIR/balance.png and DIR/balance.svg\n";
}

}  // namespace ql
