#pragma once
// A scroll area. A press inside `viewport` that travels further than `dragThreshold` drags
// `content` with the pointer instead of clicking the button it started on; the drawing clips
// everything under the viewport to its rectangle. Controllers that snap or wrap the content
// (the arsenal's carousel) hear about the drag through onBeginDrag and onEndDrag.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class RectTransform;

class ScrollView : public Component {
 public:
  Ref<RectTransform> viewport;  // the visible window onto the content; empty: this object's own
  Ref<RectTransform> content;   // moved by drags
  bool horizontal = true;
  bool vertical = false;
  float dragThreshold = 16;  // reference pixels a press travels before it drags [Limit: >= 0]
  std::vector<CallBinding> onBeginDrag;
  std::vector<CallBinding> onEndDrag;

  // Run-time state.
  bool dragging = false;

  // The rectangle that clips and takes drags: viewport, else this object's own, else null.
  const RectTransform* viewportRect() const;

  void beginDrag();
  void endDrag();
  void OnDisable() override;
};

}  // namespace ql
