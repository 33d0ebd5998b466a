#pragma once
// The bot holding a headless loop's controls, for the programs that play levels by themselves
// (the balance report, the level bench, the soak and mix tests): its input hook, added before
// the loop's own, has the bot think each frame and queues its events into the loop, which
// routes them that same frame.
#include <memory>

#include "app/Bot.h"
#include "app/HeadlessLoop.h"

namespace ql {

class Engine;

class BotAtTheControls {
 public:
  BotAtTheControls(Engine& engine, const BotOptions& options, int width, int height);
  ~BotAtTheControls();
  BotAtTheControls(const BotAtTheControls&) = delete;
  BotAtTheControls& operator=(const BotAtTheControls&) = delete;

  HeadlessLoop& loop() { return *loop_; }
  // Off, the bot keeps its hands off the controls (while the program drives the menus itself).
  void setPlaying(bool playing);

 private:
  struct Player;
  std::shared_ptr<Player> player_;  // the engine's hook sees it only while we live
  std::unique_ptr<HeadlessLoop> loop_;
};

}  // namespace ql
