#pragma once
// Draws the touch screen's on-screen controls over a level: the movement stick (at rest in the
// bottom-left corner, or under the left thumb while it is held), the buttons with their captions,
// each brighter while pressed. A button that the HUD already offers at the same place (its own
// pause, grenade or health kit widget, which takes the tap first) is left to the HUD.
#include <vector>

#include "platform/render/FrameDesc.h"

namespace ql {

class Renderer;
class TouchControls;
class UiLayout;

class TouchControlsOverlay {
 public:
  void draw(Renderer& renderer, const TouchControls& controls, const UiLayout& ui,
            std::vector<OverlayItem>& out);

 private:
  void makeTextures(Renderer& renderer);
  TextureId disc_ = kInvalidId, ring_ = kInvalidId;
  Renderer* madeFor_ = nullptr;
};

}  // namespace ql
