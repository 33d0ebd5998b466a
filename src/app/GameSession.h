#pragma once
// One run of the game from its first scene to its RESULT line, as a value that a loop drives: the
// desktop calls frame() until it answers false; the browser calls it from its own frames, since a
// page may not block. Everything the run needs lives here, on the heap, for the whole run.
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "app/LevelRun.h"
#include "app/PageProbe.h"
#include "app/Replay.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/UiLayout.h"

namespace ql {

class Bot;
class ContentDamage;
class Engine;
class HeadlessLoop;
class SnapshotPrefsBackend;
class WindowLoop;

// A message printed for the player is one line, whatever text a bad file put into it.
std::string oneLine(std::string s);

class GameSession {
 public:
  // Sets up the engine, saved progress, the ads SDK, audio and the log, and loads the first scene.
  // Null when the run cannot start; `exitCode` then holds the process's exit code.
  static std::unique_ptr<GameSession> start(const CommandLine& options, const std::atomic<bool>* stop,
                                            int& exitCode);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // One turn: a drawn frame in a window, or up to `budgetMs` of wall time of steps headless (at
  // least one step; a negative budget steps until the run is over). False once the run is over.
  // `idleSeconds` is how long a desktop loop may sleep before the next turn.
  bool frame(double budgetMs, double& idleSeconds);
  // Commits the store, prints the RESULT line, saves a recording; the exit code.
  int finish();

  bool headless() const { return window_ == nullptr; }
  // The page went to the background or is closing: pause the level and store everything now.
  void pageHidden();
  void pageShown();
  // The page's test hook: see PageProbe.h.
  std::string probe(const std::string& request);
  // Batches the store has committed so far.
  std::uint64_t storeCommits() const;
  Engine& engine() { return *engine_; }
  // In a window: a finger's tap at the middle of the widget at `path`, or whose path ends in
  // "/path" (as laid out in the last drawn frame), routed with the next frame's input. False
  // when no such widget is on screen.
  bool tapWidget(const std::string& path);
  // In a window: the run ends `moreFrames` drawn frames from now.
  void stopAfter(long moreFrames);

 private:
  GameSession() = default;
  bool open(const CommandLine& options, int& exitCode);
  bool openWindow(int& exitCode);
  bool openEngine(int& exitCode);
  void hookInput();
  bool loadFirstScene(int& exitCode);

  CommandLine opt_;
  const std::atomic<bool>* stop_ = nullptr;
  Replay replay_, record_;
  bool replaying_ = false, recording_ = false;
  std::unique_ptr<WindowLoop> window_;
  std::unique_ptr<HeadlessLoop> quiet_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<std::ofstream> logFile_;
  std::unique_ptr<Bot> bot_;
  SnapshotPrefsBackend* snapshot_ = nullptr;
  ContentDamage* damage_ = nullptr;  // the engine's service
  std::uint64_t frame_ = 0;
  std::size_t nextReplayFrame_ = 0;
  std::vector<InputEvent> events_;
  UiLayout botView_;
  LevelRun run_;
  double nextProgress_ = 10.0;
  HeadlessOptions headlessOptions_;
  FrameTimes times_;
  int viewW_ = 1280, viewH_ = 720;
  bool windowWanted_ = false;
  // The store's log lines, for the whole run.
  struct LogRelay;
  std::shared_ptr<LogRelay> relay_;
  // What the player should know about their saved progress (shown across the window).
  std::string notice_;
  // Made before the engine, handed to the window loop once the engine stands.
  struct PendingWindow;
  std::unique_ptr<PendingWindow> pending_;
};

}  // namespace ql
