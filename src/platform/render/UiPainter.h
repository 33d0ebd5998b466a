#pragma once
// Draws the laid-out widgets in the game's skin: panels and buttons with rounded corners, a
// shadow under buttons and a light top edge, pressed and disabled tints, sliders as a track, a
// fill and a handle, labels with a soft drop shadow so they read over pictures.
#include "platform/render/OverlaySink.h"
#include "platform/ui/UiLayout.h"

namespace ql {

struct UiNode;

class UiPainter {
 public:
  void paint(const UiLayout& layout, OverlaySink& out);

  // How a button's colour changes with its state (also used by tests).
  static Color buttonTint(Color base, bool interactable, bool pressed);

 private:
  void paintNode(const UiNode& n, float scale, OverlaySink& out);
};

}  // namespace ql
