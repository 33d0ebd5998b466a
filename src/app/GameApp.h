#pragma once
// One run of the game: sets up the engine, saved progress, the ads SDK and the log, loads the
// first scene and steps frames until the run is over.
#include <string>

#include "app/CommandLine.h"

namespace ql {

class GameApp {
 public:
  // Returns the process exit code.
  int run(const CommandLine& options);

  // $XDG_DATA_HOME/quarantine-line, else ~/.local/share/quarantine-line, else ./quarantine-line-data.
  static std::string defaultDataDir();
  static std::string assetsDir();
};

}  // namespace ql
