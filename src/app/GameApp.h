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

  // $XDG_DATA_HOME/quarantine-line, else ~/.local/share/quarantine-line, else ./quarantine-line-data.
  static std::string defaultDataDir();
  static std::string assetsDir();

 private:
  // --balance-report: plays the levels, writes the report; the exit code.
  int balanceReport(const CommandLine& options);
  // Hands the run to the browser's frame loop and returns at once.
  void playInBrowser(std::unique_ptr<GameSession> session);
};

}  // namespace ql
