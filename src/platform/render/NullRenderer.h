#pragma once
// Headless drawing: the same interface and the same culling, batching and text layout as the GL
// renderer, so statistics and text measurements agree; no pixels are produced.
#include "platform/render/Renderer.h"

namespace ql {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(int width = 1280, int height = 720);
  void setSize(int width, int height);
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool readPixels(Bitmap& out) override;
  bool drawsPixels() const override { return false; }
  std::uint64_t framesDrawn() const { return frames_; }

 protected:
  void onMeshCreated(MeshId, const MeshData&) override {}
  void onTextureCreated(TextureId, const Bitmap&) override {}
  void drawPlan(const FrameDesc&, const FramePlan&) override { ++frames_; }

 private:
  int width_, height_;
  std::uint64_t frames_ = 0;
  bool readLogged_ = false;
};

}  // namespace ql
