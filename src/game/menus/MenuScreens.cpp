/*
 * Swaps the main panel for one full screen and back again. open_fn and close_fn switch at once,
 * while LateUpdate compares every screen with its state in the previous frame, kept in wasOpen_,
 * and so also notices a screen that was closed by other means. Start must fill wasOpen_ first, so
 * that a screen already open then is seen to close.
 */
#include "game/menus/MenuScreens.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {

bool isOpen(const Ref<GameObject>& o) {
  GameObject* g = o.get();
  return g && g->activeSelf();
}

}  // namespace

// Returns null, with a log line, for an index out of range or an empty slot; callers look the
// screen up before touching the main panel, so a bad index leaves it as it was.
GameObject* MenuScreens::screen(int i) {
  if (i < 0 || static_cast<size_t>(i) >= screens.size() || !screens[static_cast<size_t>(i)]) {
    logLine("MenuScreens: no screen " + std::to_string(i) + " (" + std::to_string(screens.size()) +
            " set up)");
    return nullptr;
  }
  return screens[static_cast<size_t>(i)].get();
}

void MenuScreens::tap() {
  if (AudioSource* t = tap_sound.get()) t->Play();
}

void MenuScreens::Start() {
  wasOpen_.assign(screens.size(), false);
  for (size_t i = 0; i < screens.size(); ++i) wasOpen_[i] = isOpen(screens[i]);
}

void MenuScreens::open_fn(int i) {
  tap();
  GameObject* s = screen(i);
  if (!s) return;
  if (GameObject* m = main_menu.get()) m->setActive(false);
  s->setActive(true);
}

void MenuScreens::close_fn(int i) {
  tap();
  GameObject* s = screen(i);
  if (!s) return;
  s->setActive(false);
  if (GameObject* m = main_menu.get()) m->setActive(true);
}

void MenuScreens::LateUpdate() {
  // Slots added since the last frame count as closed before, so they cannot report a close.
  if (wasOpen_.size() != screens.size()) wasOpen_.resize(screens.size(), false);
  bool closedOne = false;
  bool anyOpen = false;
  for (size_t i = 0; i < screens.size(); ++i) {
    const bool open = isOpen(screens[i]);
    closedOne = closedOne || (wasOpen_[i] && !open);
    anyOpen = anyOpen || open;
    wasOpen_[i] = open;
  }
  GameObject* m = main_menu.get();
  // If screen 0 closes and screen 2 opens in the same frame, anyOpen keeps the panel hidden.
  if (closedOne && !anyOpen && m && !m->activeSelf()) m->setActive(true);
}

QL_REFLECT(MenuScreens) {
  t.field("main_menu", &MenuScreens::main_menu);
  t.field("screens", &MenuScreens::screens);
  t.field("tap_sound", &MenuScreens::tap_sound);
  t.method("open_fn", &MenuScreens::open_fn);
  t.method("close_fn", &MenuScreens::close_fn);
}

}  // namespace ql
