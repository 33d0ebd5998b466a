/*
 * Writes a recorded run to a text file and reads it back. save() puts down a header, the run's
 * settings, the stored preferences, the input events grouped by frame, and a closing "end" line.
 * load() goes through the lines once, hands each body record to readRecord(), and fills the
 * caller's object only when the whole file is good. hashContent() gives a fingerprint of the
 * game's content folders, a text that fits the "content" record.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Fnv1a.h"

namespace ql {

namespace {

// Hexadecimal notation keeps the float's exact value, where a short decimal could round it and let
// a replay drift from its recording.
std::string hexFloat(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}

// The whole text must be a number: "1.5x" stops early at the x and is refused, and so is a value
// too large for a float. The words "nan" and "inf" do pass, hence parseFinite() for events.
bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size();
}

// An event's number: finite, or one NaN would poison the view for the rest of the run.
bool parseFinite(const std::string& s, float& out) { return parseFloat(s, out) && std::isfinite(out); }

template <class T>
bool parseInt(const std::string& s, T& out) {
  if (s.empty()) return false;
  // The C parsers set errno on overflow but never clear it, so an old error would otherwise count
  // against this number.
  errno = 0;
  char* end = nullptr;
  if constexpr (std::is_signed_v<T>) {
    long long v = std::strtoll(s.c_str(), &end, 10);
    out = static_cast<T>(v);
    // Casting back catches values that T cannot hold: "5000000000" fits a long long but comes back
    // changed from a 32-bit int, so it is refused.
    return errno == 0 && end == s.c_str() + s.size() && static_cast<long long>(out) == v;
  } else {
    // strtoull accepts a minus sign and wraps the value round, so "-1" would become a huge number.
    if (s[0] == '-') return false;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    out = static_cast<T>(v);
    return errno == 0 && end == s.c_str() + s.size() && static_cast<unsigned long long>(out) == v;
  }
}

// An enum read as a number below its Count (or its last member + 1).
template <class E>
bool parseEnum(const std::string& s, int limit, E& out) {
  int v = 0;
  // Checked as an int before the cast, so no value outside the enum's range gets into an event.
  if (!parseInt(s, v) || v < 0 || v >= limit) return false;
  out = static_cast<E>(v);
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The same blanks as words() splits on.
bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The rest of the line after the first `n` words.
std::string restAfter(const std::string& line, int n) {
  // Used for text that may hold blanks itself: with n = 1, "scene Level 1" gives "Level 1". When
  // nothing follows, i reaches the end and the result is empty.
  std::size_t i = 0;
  for (int k = 0; k < n; ++k) {
    while (i < line.size() && blank(line[i])) ++i;
    while (i < line.size() && !blank(line[i])) ++i;
  }
  while (i < line.size() && blank(line[i])) ++i;
  return line.substr(i);
}

// One past the highest kind accepted; a kind added after Quit would be refused on load until this
// line follows it.
constexpr int kKinds = static_cast<int>(InputEvent::Kind::Quit) + 1;
constexpr int kSpaces = static_cast<int>(CoordSpace::Normalized) + 1;

std::string readPref(const std::string& line, const std::vector<std::string>& w, Replay& r) {
  PrefRow row;
  if (w.size() < 4 || (w[1] != "i" && w[1] != "f")) return "pref takes i or f, a value and a key";
  // The key comes last on the line because it may contain blanks, which would split it into
  // several words.
  row.key = restAfter(line, 3);
  if (w[1] == "i") {
    row.value.type = PrefType::Int;
    if (!parseInt(w[2], row.value.i)) return "pref value is not a whole number";
  } else {
    row.value.type = PrefType::Float;
    if (!parseFloat(w[2], row.value.f)) return "pref value is not a number";
  }
  r.store.push_back(std::move(row));
  return {};
}

std::string readEvent(const std::vector<std::string>& w, Replay& r) {
  // An event carries no frame number of its own; it belongs to the latest "frame" line.
  if (r.frames.empty()) return "an event before the first frame";
  // The tag and 12 fields. Their order here must stay the same as in save().
  if (w.size() != 13) return "an event has 12 fields";
  InputEvent e;
  if (!parseEnum(w[1], kKinds, e.kind) || !parseEnum(w[2], static_cast<int>(Key::Count), e.key) ||
      !parseEnum(w[3], static_cast<int>(MouseButton::Count), e.mouseButton) ||
      !parseEnum(w[4], static_cast<int>(PadAxis::Count), e.padAxis) ||
      !parseEnum(w[5], static_cast<int>(PadButton::Count), e.padButton) ||
      !parseEnum(w[6], kSpaces, e.space) || !parseInt(w[7], e.fingerId) || !parseFinite(w[8], e.position.x) ||
      !parseFinite(w[9], e.position.y) || !parseFinite(w[10], e.delta.x) || !parseFinite(w[11], e.delta.y) ||
      !parseFinite(w[12], e.value))
    return "an event field is out of range";
  r.frames.back().events.push_back(e);
  return {};
}

// One record of a replay's body into `r`; why it is bad, or empty.
std::string readRecord(const std::string& line, const std::vector<std::string>& w, Replay& r) {
  const std::string& tag = w[0];
  if (tag == "seed") {
    // parseInt() works by the type of the field it fills, so the range allowed is that of the
    // field.
    if (w.size() != 2 || !parseInt(w[1], r.seed)) return "seed takes a whole number";
  } else if (tag == "level") {
    if (w.size() != 2 || !parseInt(w[1], r.level) || r.level < 0 || r.level > 29)
      return "level takes a number from 0 to 29";
  } else if (tag == "scene") {
    r.scene = restAfter(line, 1);
    if (r.scene.empty()) return "scene needs a name";
  } else if (tag == "god") {
    if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return "god takes 0 or 1";
    r.god = w[1] == "1";
  } else if (tag == "window") {
    if (w.size() != 3 || !parseInt(w[1], r.width) || !parseInt(w[2], r.height) || r.width < 1 ||
        r.height < 1 || r.width > 16384 || r.height > 16384)
      return "window takes a width and a height in pixels";
  } else if (tag == "seconds") {
    errno = 0;
    char* end = nullptr;
    r.secondsLimit = w.size() == 2 ? std::strtod(w[1].c_str(), &end) : -1;
    // Written as !(x > 0) so that NaN, which fails any comparison, is refused along with zero and
    // negatives.
    if (w.size() != 2 || errno != 0 || end != w[1].c_str() + w[1].size() || !(r.secondsLimit > 0) ||
        r.secondsLimit > Replay::kMaxSeconds)
      return "seconds takes a positive number up to " +
             std::to_string(static_cast<long>(Replay::kMaxSeconds));
  } else if (tag == "frames" || tag == "ended") {
    // Both records have the same form and limits, so the reference just chooses which field is
    // filled.
    long& v = tag == "frames" ? r.frameLimit : r.endedFrame;
    if (w.size() != 2 || !parseInt(w[1], v) || v <= 0 || v > Replay::kMaxFrames)
      return tag + " takes a positive whole number up to " + std::to_string(Replay::kMaxFrames);
  } else if (tag == "content") {
    if (w.size() != 2) return "content takes one hash";
    r.contentHash = w[1];
  } else if (tag == "pref") {
    return readPref(line, w, r);
  } else if (tag == "frame") {
    std::uint64_t f = 0;
    if (w.size() != 2 || !parseInt(w[1], f)) return "frame takes a whole number";
    // Frame numbers must rise strictly; a repeated number is refused as well, since add() keeps a
    // frame's events together.
    if (!r.frames.empty() && f <= r.frames.back().frame) return "frames must come in order";
    r.frames.push_back({f, {}});
  } else if (tag == "e") {
    return readEvent(w, r);
  } else {
    return "unknown record \"" + tag + "\"";
  }
  return {};
}

}  // namespace

// Events of the same frame share one entry as long as they arrive one after another. Callers must
// add in frame order: going back to an earlier frame would open a second entry that load()
// refuses.
void Replay::add(std::uint64_t frame, const InputEvent& e) {
  if (frames.empty() || frames.back().frame != frame) frames.push_back({frame, {}});
  frames.back().events.push_back(e);
}

// Settings that are unset (a negative level, limits of zero or less, an empty hash) get no line,
// because readRecord() would refuse them or has no value to read.
bool Replay::save(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    error = "cannot write the replay file " + path;
    return false;
  }
  out << "qline-replay " << kVersion << "\n";
  out << "seed " << seed << "\n";
  if (level >= 0) out << "level " << level << "\n";
  out << "scene " << scene << "\n";
  out << "god " << (god ? 1 : 0) << "\n";
  out << "window " << width << " " << height << "\n";
  if (!contentHash.empty()) out << "content " << contentHash << "\n";
  if (secondsLimit > 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", secondsLimit);
    out << "seconds " << buf << "\n";
  }
  if (frameLimit > 0) out << "frames " << frameLimit << "\n";
  if (endedFrame > 0) out << "ended " << endedFrame << "\n";
  for (const PrefRow& r : store) {
    if (r.value.type == PrefType::Int)
      out << "pref i " << r.value.i << " " << r.key << "\n";
    else
      out << "pref f " << hexFloat(r.value.f) << " " << r.key << "\n";
  }
  // Enums are stored as their numbers, so reordering one changes the meaning of files already
  // saved.
  for (const ReplayFrame& f : frames) {
    out << "frame " << f.frame << "\n";
    for (const InputEvent& e : f.events)
      out << "e " << static_cast<int>(e.kind) << " " << static_cast<int>(e.key) << " "
          << static_cast<int>(e.mouseButton) << " " << static_cast<int>(e.padAxis) << " "
          << static_cast<int>(e.padButton) << " " << static_cast<int>(e.space) << " " << e.fingerId << " "
          << hexFloat(e.position.x) << " " << hexFloat(e.position.y) << " " << hexFloat(e.delta.x) << " "
          << hexFloat(e.delta.y) << " " << hexFloat(e.value) << "\n";
  }
  if (!result.empty()) out << "result " << result << "\n";
  out << "end\n";
  // Flushed before the check, so that a write failing late, as on a full disk, is still reported.
  out.flush();
  if (!out) {
    error = "cannot write the replay file " + path;
    return false;
  }
  return true;
}

// On failure `out` is left untouched and `error` says why, with the line number where one line is
// to blame.
bool Replay::load(const std::string& path, Replay& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the replay file " + path;
    return false;
  }
  Replay r;
  std::string line;
  int n = 0;
  bool ended = false, haveHeader = false;
  auto bad = [&](const std::string& what) {
    error = "bad replay file " + path + ": line " + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    // Blank lines count too, so the number in a message matches what an editor shows.
    ++n;
    // Allows files whose lines end in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (ended) return bad("text after the end");
    const std::vector<std::string> w = words(line);
    // Past this point w[0] exists, which readRecord() relies on.
    if (w.empty()) continue;  // a line of blanks only
    const std::string& tag = w[0];
    // The first line with text must be the header, so nothing is read from a file of another kind
    // or version.
    if (!haveHeader) {
      int v = 0;
      if (tag != "qline-replay" || w.size() != 2 || !parseInt(w[1], v)) return bad("not a qline replay");
      if (v != kVersion) return bad("version " + w[1] + " is not the version this program writes (1)");
      haveHeader = true;
    } else if (tag == "result") {
      r.result = restAfter(line, 1);
    } else if (tag == "end") {
      ended = true;
    } else if (std::string why = readRecord(line, w, r); !why.empty()) {
      return bad(why);
    }
  }
  if (!haveHeader) {
    error = "bad replay file " + path + ": it is empty";
    return false;
  }
  // Without its "end" line a file may have been cut off between two good records, which no check
  // of single lines would notice.
  if (!ended) {
    error = "bad replay file " + path + ": it ends early (no end line; was the run cut short?)";
    return false;
  }
  if (r.scene.empty()) {
    error = "bad replay file " + path + ": it names no scene";
    return false;
  }
  out = std::move(r);
  return true;
}

// The same files give the same hash wherever the assets folder lies, because names are mixed in
// relative to it and with forward slashes.
std::string Replay::hashContent(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const char* sub : {"scenes", "templates", "config"}) {
    std::error_code ec;
    const fs::path dir = fs::path(assetsDir) / sub;
    // A missing folder is skipped and adds nothing to the hash.
    if (!fs::is_directory(dir, ec)) continue;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), assetsDir, ec).generic_string());
  }
  // Directories are listed in no fixed order, and the hash depends on order.
  std::sort(files.begin(), files.end());
  Fnv1a64 hash;
  auto mix = [&hash](const char* p, std::size_t n) { hash.bytes(p, n); };
  std::vector<char> buf(1 << 16);
  for (const std::string& f : files) {
    // The extra byte is the name's closing zero. It parts name from content, so "ab" holding "c"
    // differs from "a" holding "bc".
    mix(f.c_str(), f.size() + 1);
    std::ifstream in(fs::path(assetsDir) / f, std::ios::binary);
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      // The last read is usually short; gcount() keeps stale bytes in the buffer out of the hash.
      mix(buf.data(), static_cast<std::size_t>(in.gcount()));
    }
    mix("", 1);
  }
  char out[32];
  // Padded to 16 hex digits, so the text has one length and no blanks, as the one-word "content"
  // record needs.
  std::snprintf(out, sizeof out, "%016" PRIx64, hash.value());
  return out;
}

}  // namespace ql
