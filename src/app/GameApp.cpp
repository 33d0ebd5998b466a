/*
 * Picks one of three jobs from the options, a balance report, a gallery or a played run, and turns
 * its outcome into an exit code. A played run is a GameSession stepped frame by frame: on the
 * desktop a plain loop drives it here and then finishes it, while in a browser the page's
 * callbacks take it over. All three jobs watch one stop flag, set by SIGINT or SIGTERM, so an
 * interrupted run can still end through its usual path.
 */
#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "app/BalanceReport.h"
#include "app/Gallery.h"
#include "app/GameSession.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/UserFolders.h"
#include "platform/web/BrowserPage.h"

namespace ql {

namespace {

std::atomic<bool> gStopRequested{false};

// Only stores the flag, because little else is allowed inside a signal handler; the running loop
// polls it between steps.
extern "C" void onStopSignal(int) { gStopRequested.store(true); }

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

std::string GameApp::defaultDataDir(std::string* note) {
  if (browser::inBrowser()) return browser::dataDir();
  UserFolders folders = resolveUserFolders();
  if (note) *note = folders.fallbackNote;
  return folders.data;
}

std::string GameApp::assetsDir(std::string* error) {
  const char* given = std::getenv("QL_ASSETS_DIR");
  // The variable wins even in the browser and its folder is not checked here; an empty value
  // counts as unset.
  if (given && *given) return given;
  if (browser::inBrowser()) return "/assets";  // packed with the page
  std::string looked;
  const std::string found = findAssetsDir({}, programFile(), looked);
  if (found.empty() && error)
    *error = "cannot find the game's assets (looked in " + looked +
             "); set QL_ASSETS_DIR to the folder that holds scenes/";
  return found;
}

// Always headless and on fresh in-memory stores: the player's progress is never read or written.
int GameApp::balanceReport(const CommandLine& opt) {
  BalanceOptions bo;
  bo.outDir = opt.balanceReport;
  std::string why;
  bo.assetsDir = assetsDir(&why);
  if (bo.assetsDir.empty()) {
    std::cerr << "qline: " << why << "\n";
    return 1;
  }
  bo.clipCache = resolveUserFolders().soundCache();
  bo.levels = opt.balanceLevels;
  bo.seeds = opt.seeds;
  bo.tiers = opt.tiers;
  if (opt.bot) bo.skills = {opt.botSkill};  // one bot asked for; else both
  if (opt.seconds) bo.secondsLimit = *opt.seconds;
  BalanceReport report(bo);
  std::string err;
  if (!report.run(&gStopRequested, &std::cerr, err)) {
    std::cerr << "qline: " << oneLine(err) << "\n";
    return 1;
  }
  std::cout << "BALANCE " << report.samples().size() << " runs written to " << opt.balanceReport
            << "/balance.md and balance.png" << std::endl;
  return 0;
}

int GameApp::run(const CommandLine& given) {
  installSignalHandlers();
  // The report comes first, so if a gallery is asked for as well, only the report is made.
  if (!given.balanceReport.empty()) return balanceReport(given);
  if (!given.gallery.empty()) return writeGallery(given, &gStopRequested);
  int code = 0;
  std::unique_ptr<GameSession> session = GameSession::start(given, &gStopRequested, code);
  if (!session) return code;
  if (browser::inBrowser()) {
    playInBrowser(std::move(session));
    return 0;
  }
  double idle = 0;
  // A budget of -1 lets a headless session step until the run is over within one call; a windowed
  // one draws a single frame per call and may ask for a sleep.
  while (session->frame(-1, idle))
    if (idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(idle));
  return session->finish();
}

void GameApp::playInBrowser(std::unique_ptr<GameSession> owned) {
  // Shared, because the callbacks below outlive this function and each keeps the session alive.
  std::shared_ptr<GameSession> session(std::move(owned));
  std::string problem = browser::storageProblem();
  if (!problem.empty()) session->engine().log().write("Progress cannot be saved: " + problem);
  browser::onVisibility(
      [session] {
        // Commits the preferences first, so that the storage save after it includes them.
        session->pageHidden();
        browser::saveStorage(true);
      },
      [session] { session->pageShown(); });
  browser::setProbe([session](const std::string& request) { return session->probe(request); });
  const bool headless = session->headless();
  auto commits = std::make_shared<std::uint64_t>(session->storeCommits());
  browser::runFrames(
      [session, headless, commits] {
        double idle = 0;
        // Headless turns take a slice of wall time and give the page back between them.
        const bool more = session->frame(headless ? 25.0 : 0.0, idle);
        // Saves only when the commit count has moved: from 4 to 6 within one turn gives one save,
        // and an unchanged count gives none.
        if (session->storeCommits() != *commits) {
          *commits = session->storeCommits();
          browser::saveStorage(false);
        }
        return more;
      },
      [session]() mutable {
        // finish() commits progress one last time, so it must run before the final save.
        const int code = session->finish();
        browser::saveStorage(true);
        // Dropping these callbacks releases their shares of the session and keeps the page from
        // calling into a finished run.
        browser::onVisibility({}, {});
        browser::setProbe({});
        browser::announceEnd(code);
        session.reset();
      },
      headless);
}

}  // namespace ql
