#include "app/BotAtTheControls.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace ql {

struct BotAtTheControls::Player {
  explicit Player(const BotOptions& options) : bot(options) {}
  Bot bot;
  UiLayout view;
  std::vector<InputEvent> events;
  HeadlessLoop* loop = nullptr;
  bool playing = true;
};

BotAtTheControls::BotAtTheControls(Engine& engine, const BotOptions& options, int width, int height)
    : player_(std::make_shared<Player>(options)) {
  std::weak_ptr<Player> weak = player_;
  Engine* e = &engine;
  engine.addInputHook([weak, e] {
    const std::shared_ptr<Player> p = weak.lock();
    if (!p || !p->loop || !p->playing) return;
    p->events.clear();
    p->bot.think(*e, p->view, p->loop->width(), p->loop->height(), p->events);
    for (const InputEvent& ev : p->events) p->loop->queue(ev);
  });
  loop_ = std::make_unique<HeadlessLoop>(engine, width, height);
  player_->loop = loop_.get();
}

BotAtTheControls::~BotAtTheControls() { player_->loop = nullptr; }

void BotAtTheControls::setPlaying(bool playing) { player_->playing = playing; }

}  // namespace ql
