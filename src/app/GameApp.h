#pragma once
// One run of the game: sets up the engine, saved progress, the ads SDK, audio and the log, loads
// the first scene, then plays it in a window (WindowLoop) or headless (HeadlessLoop) until the run
// is over; the bot or a replay can hold the controls. Prints the RESULT line last.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace ql {

class GameSession;

class GameApp {
 public:
  // Returns the process exit code.
  int run(const CommandLine& options);

  // $XDG_DATA_HOME/quarantine-line, else ~/.local/share/quarantine-line, else
  // ./quarantine-line-data (made absolute); in that last case `note`, when given, gets one line
  // saying where progress goes and why.
  static std::string defaultDataDir(std::string* note = nullptr);
  // $QL_ASSETS_DIR, else the assets beside the program (see findAssetsDir); empty, with one line
  // for the player in `error`, when there are none.
  static std::string assetsDir(std::string* error = nullptr);

 private:
  // --balance-report: plays the levels, writes the report; the exit code.
  int balanceReport(const CommandLine& options);
  // Hands the run to the browser's frame loop and returns at once.
  void playInBrowser(std::unique_ptr<GameSession> session);
};

}  // namespace ql
