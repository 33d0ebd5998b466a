#pragma once
// Forward renderer over OpenGL 3.3 core or OpenGL ES 3.0, whichever context the window made.
// One instanced draw per (mesh, material) pair; the 3D scene can render at a reduced scale and is
// stretched onto the window, while the overlay is always drawn at full resolution.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace ql {

class Window;

class GlRenderer final : public Renderer {
 public:
  // Null with the reason in `error` if a shader does not build. The window must outlive this.
  static std::unique_ptr<GlRenderer> create(Window& window, std::string& error);
  ~GlRenderer() override;

  int width() const override;
  int height() const override;
  bool readPixels(Bitmap& out) override;
  bool es() const;  // drawing through OpenGL ES
  // Waits until the GPU has finished the frame (for timing; the frame loop never needs it).
  void finish();

 protected:
  void onMeshCreated(MeshId id, const MeshData& mesh) override;
  void onTextureCreated(TextureId id, const Bitmap& image) override;
  void drawPlan(const FrameDesc& frame, const FramePlan& plan) override;

 private:
  struct Impl;
  explicit GlRenderer(Window& window);
  Window& window_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql
