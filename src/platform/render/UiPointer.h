#pragma once
// Routes presses (mouse buttons, fingers) to the widgets. A press lands on the topmost widget
// under it that takes taps (an image with raycastTarget, a button, a slider, or a label); the
// button or slider on it or on its nearest parent gets the press. A button clicks when the
// same pointer is released over it; a slider follows the pointer while it is held.
//
// The press*, move and release calls return true while the UI owns that pointer: the caller
// then keeps the event from the game, so a tap on a button never also fires the gun or turns
// the view.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/UiLayout.h"

namespace ql {

class Button;
class Slider;

class UiPointer {
 public:
  // Window pixels, origin top left.
  bool press(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  bool move(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  bool release(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  // The pointer went away without a release (focus lost, finger cancelled): nothing clicks.
  void cancel(std::int64_t pointer);
  void cancelAll();
  bool owns(std::int64_t pointer) const;
  // The interactable button or slider a press at `position` would take, or nullptr.
  static const UiNode* target(Vec2 position, const UiLayout& layout);

 private:
  struct Held {
    std::int64_t pointer;
    Ref<Button> button;
    Ref<Slider> slider;
  };
  Held* find(std::int64_t pointer);
  static void dragSlider(Slider& s, Vec2 position, const UiLayout& layout);
  std::vector<Held> held_;
};

}  // namespace ql
