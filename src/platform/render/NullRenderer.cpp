/*
 * Stands in for a drawing renderer: it holds a size of at least 1 x 1 and has no pixels to give.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>

#include "platform/render/RenderLog.h"

namespace ql {

NullRenderer::NullRenderer(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void NullRenderer::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

bool NullRenderer::readPixels(Bitmap& out) {
  out = Bitmap();
  // Logged once per renderer, however often pixels are asked for.
  if (!readLogged_) renderLog("no pixels to read: drawing is headless");
  readLogged_ = true;
  return false;
}

}  // namespace ql
