/*
 * Sets up the shared touch layer and, once per input hook call, pushes its state into the
 * registered InputState components. of() creates the service and its hook together; later calls
 * return the same object.
 */
#include "platform/kit/InputFrame.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputState.h"

namespace ql {

InputFrame::InputFrame(Engine& engine) : engine_(engine) {
  if (TouchInput* t = engine.service<TouchInput>()) {
    // Someone (the app) installed the layer already; keep theirs, without owning it.
    touch_ = std::shared_ptr<TouchInput>(t, [](TouchInput*) {});
    return;
  }
  touch_ = std::make_shared<TouchInput>();
  Engine* e = &engine;
  touch_->setMessageSink([e](std::string_view m) { e->log().write(m); });
  engine.setService<TouchInput>(touch_);
}

InputFrame& InputFrame::of(Engine& engine) {
  if (InputFrame* f = engine.service<InputFrame>()) return *f;
  // Read before the constructor runs, because that may install the layer itself and the answer
  // would then always be false. When someone else installed it, the hook leaves beginFrame to
  // them.
  const bool ownsLayer = engine.service<TouchInput>() == nullptr;
  InputFrame& f = engine.setService<InputFrame>(std::make_shared<InputFrame>(engine));
  Engine* e = &engine;
  engine.addInputHook([e, ownsLayer] {
    InputFrame* in = e->service<InputFrame>();
    if (!in) return;
    if (ownsLayer) in->touch().beginFrame(e->time().unscaledDeltaTime);
    in->frame(e->time().unscaledDeltaTime);
  });
  return f;
}

void InputFrame::add(InputState& s) {
  std::erase_if(states_, [](const Ref<InputState>& r) { return !r; });
  // A component registers on every enable, so a repeat must not add a second entry.
  for (auto& r : states_)
    if (r.get() == &s) return;
  states_.emplace_back(&s);
}

void InputFrame::frame(float) {
  std::erase_if(states_, [](const Ref<InputState>& r) { return !r; });
  for (auto& r : states_)
    if (InputState* s = r.get(); s && s->isActiveAndEnabled()) s->refresh(*touch_);
}

}  // namespace ql
