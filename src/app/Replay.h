#pragma once
// A recorded run: what it started from (seed, level or scene, the god switch, the saved
// progress, the window size taps were measured in, a hash of the content that shapes play) and
// every input event, by the frame whose input phase took it. Playing the events back into the
// same start gives the same game, frame for frame; the RESULT line it ended with is kept to
// check that.
//
// The file is text, one record per line, floats in exact hexadecimal form:
//   qline-replay 1
//   seed 3 | level 5 | scene Train Map | god 0 | window 1280 720 | content <16 hex digits>
//   seconds <hex float> | frames <n>   (the run's limits, when it had them)
//   ended <n>   (the steps the run took before it ended; a replay stops there)
//   pref i <value> <key>   /   pref f <value> <key>
//   frame <n>
//   e <kind> <key> <mouse button> <pad axis> <pad button> <space> <finger> <x> <y> <dx> <dy> <value>
//   result RESULT level=...
//   end
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

struct ReplayFrame {
  std::uint64_t frame = 0;  // input phases since the run began, from 0
  std::vector<InputEvent> events;
};

class Replay {
 public:
  static constexpr int kVersion = 1;
  // The longest limits a run may have: a day of game time, and as many steps at 60 a second.
  static constexpr double kMaxSeconds = 86400.0;
  static constexpr long kMaxFrames = 86400L * 60;

  std::uint64_t seed = 1;
  int level = -1;  // -1: the run started in `scene` instead of a level
  std::string scene;
  bool god = false;
  int width = 1280, height = 720;
  double secondsLimit = -1;  // the run's game-time limit; -1: the default
  long frameLimit = -1;      // the run's frame limit; -1: none
  long endedFrame = -1;      // the steps the run took; -1: not recorded (older files)
  std::string contentHash;
  std::vector<PrefRow> store;
  std::vector<ReplayFrame> frames;  // in frame order, only frames that had events
  std::string result;

  // Appends an event to `frame` (frames must come in order).
  void add(std::uint64_t frame, const InputEvent& e);
  bool save(const std::string& path, std::string& error) const;
  // False with one line in `error` (file, line number, what is wrong) for a missing or bad file.
  static bool load(const std::string& path, Replay& out, std::string& error);

  // 64-bit FNV-1a over the scene, template and config files (names and bytes, in name order).
  static std::string hashContent(const std::string& assetsDir);
};

}  // namespace ql
