#pragma once
// Lays out every active widget for one frame. A root canvas is an object with a RectTransform
// whose parent has none; it always covers the whole screen, and its widgets are laid out against
// the 1920x1080 reference. The reference is scaled by min(w/1920, h/1080) so nothing is cut off,
// and the canvas grows in the other direction to fill the window: on a wider screen, widgets
// anchored to the edges follow the edges and centred ones stay centred.
#include <vector>

#include "platform/ui/RectTransform.h"

namespace ql {

class Engine;
class GameObject;
class ScrollView;

struct CanvasScaler {
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;
  float scale = 1;                                                       // window pixels per reference pixel
  float canvasWidth = kReferenceWidth, canvasHeight = kReferenceHeight;  // reference pixels
  int windowWidth = 1920, windowHeight = 1080;

  static CanvasScaler forWindow(int width, int height);
  // A canvas rectangle (origin bottom left) in window pixels (origin top left, y down).
  Rect toWindow(const Rect& canvas) const;
  // A window pixel position in canvas coordinates.
  Vec2 toCanvas(Vec2 window) const;
};

struct UiNode {
  GameObject* object = nullptr;  // valid for the frame it was laid out in
  Rect canvasRect;               // reference pixels, origin bottom left
  Rect windowRect;               // window pixels, origin top left
  float alpha = 1;               // product of the CanvasGroups above (and on) it
  bool interactable = true;      // no CanvasGroup above turned taps off
  bool blocksRaycasts = true;
  // Window pixels the node is cut to (inside a scroll view); clipped false: the whole window.
  bool clipped = false;
  Rect clip;
  // The point is on the node and not cut away by a scroll view.
  bool hit(Vec2 window) const { return windowRect.contains(window) && (!clipped || clip.contains(window)); }
};

// Where two rectangles overlap (zero size when they do not).
Rect intersect(const Rect& a, const Rect& b);

class UiLayout {
 public:
  // Every active widget in drawing order: roots in scene order, each tree depth first with
  // children in order, so later nodes draw over (and take taps before) earlier ones.
  void build(const Engine& engine, const CanvasScaler& scaler);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const CanvasScaler& scaler() const { return scaler_; }
  // The live scroll view whose viewport is `o`, or nullptr.
  ScrollView* scrollViewOf(const GameObject& o) const;

 private:
  struct Inherited {
    float alpha = 1;
    bool interactable = true, blocks = true, clipped = false;
    Rect clip;
  };
  void visit(GameObject& o, const Rect& parent, Inherited from);
  std::vector<UiNode> nodes_;
  struct ScrollArea {
    const GameObject* viewport;  // its descendants are clipped to it
    ScrollView* view;
  };
  bool isViewport(const GameObject& o) const { return scrollViewOf(o) != nullptr; }
  std::vector<ScrollArea> scrollAreas_;
  CanvasScaler scaler_;
};

}  // namespace ql
