#pragma once
// Turns SDL's events into InputEvent for the touch-input layer: keyboard, mouse, game
// controllers (through SDL's controller API), fingers, and the window's focus, size and quit.
// The window layer that polls SDL hands each event to translate(); a program where input owns
// the SDL queue may call pump() instead. Only this backend's source includes SDL.
#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace ql {

class TouchInput;

class SdlInputBackend {
 public:
  SdlInputBackend();
  ~SdlInputBackend();  // closes the controllers it opened
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Appends what one SDL event means to the game (nothing for events that do not concern
  // input). A controller plugged in is opened here when SDL's controller subsystem is running.
  void translate(const SDL_Event& e, std::vector<InputEvent>& out);
  // Polls every pending SDL event into `input`; returns the number of SDL events read.
  int pump(TouchInput& input);
  int openControllers() const;

  static Key keyFromScancode(int scancode);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql
