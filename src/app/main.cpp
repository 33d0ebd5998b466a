/*
 * Turns the command line, or the page's query in a browser, into options, answers errors, help and
 * version itself, and otherwise hands the options to the game, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PageArguments.h"
#include "platform/web/BrowserPage.h"

int main(int argc, char** argv) {
  // In the browser the page's address carries the options.
  std::vector<std::string> args = ql::browser::inBrowser() ? ql::argsFromQuery(ql::browser::pageQuery())
                                                           : std::vector<std::string>(argv + 1, argv + argc);
  ql::CommandLine cl = ql::CommandLine::parse(args);
  // Checked before help and version, so a bad command line exits with 2 even when either was also
  // asked for.
  if (!cl.error.empty()) {
    std::cerr << "qline: " << cl.error << "\n" << ql::CommandLine::usage();
    return 2;
  }
  if (cl.help) {
    std::cout << ql::CommandLine::usage();
    return 0;
  }
  if (cl.version) {
    std::cout << "Quarantine Line " << QL_VERSION << "\n";
    return 0;
  }
  // Built only after the early returns, so help and version never construct the game.
  ql::GameApp app;
  return app.run(cl);
}
