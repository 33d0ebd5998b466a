#pragma once
// Routes presses (mouse buttons, fingers) to the widgets. A press lands on the topmost widget
// under it that takes taps (an image with raycastTarget, a button, a slider, or a label); the
// button or slider on it or on its nearest parent gets the press. A button clicks when the
// same pointer is released over it; a slider follows the pointer while it is held.
//
// A press inside a ScrollView's viewport (and not under anything drawn over it) may become a
// drag: once it travels past the view's threshold the button under it lets go without a click
// and the view's content follows the pointer until the release.
//
// The press*, move and release calls return true while the UI owns that pointer: the caller
// then keeps the event from the game, so a tap on a button never also fires the gun or turns
// the view.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace ql {

class Button;
class ScrollView;
class Slider;

class UiPointer {
 public:
  // Window pixels, origin top left.
  bool press(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  bool move(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  bool release(std::int64_t pointer, Vec2 position, const UiLayout& layout);
  // The pointer went away without a release (focus lost, finger cancelled): nothing clicks, and
  // a drag ends where it is.
  void cancel(std::int64_t pointer);
  void cancelAll();
  bool owns(std::int64_t pointer) const;
  // The interactable button or slider a press at `position` would take, or nullptr.
  static const UiNode* target(Vec2 position, const UiLayout& layout);
  // The scroll view a press at `position` would drag, or nullptr.
  static ScrollView* scrollAt(Vec2 position, const UiLayout& layout);

 private:
  struct Held {
    std::int64_t pointer;
    Ref<Button> button;
    Ref<Slider> slider;
    Ref<ScrollView> scroll;
    Vec2 start;         // window pixels where the press (then the drag) began
    Vec2 contentStart;  // the content's anchored position when the drag began
    bool dragging = false;
  };
  Held* find(std::int64_t pointer);
  static void dragSlider(Slider& s, Vec2 position, const UiLayout& layout);
  static void dragContent(Held& h, Vec2 position, const UiLayout& layout);
  static void letGo(Held& h);
  std::vector<Held> held_;
};

}  // namespace ql
