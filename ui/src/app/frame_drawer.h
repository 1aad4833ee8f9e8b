#pragma once
// Turns a submitted list into a frame on the UI thread: the GPU context at the first frame,
// fitting on repaint frames, the renderer, drawing; presentation once the list is handed back.
#include <memory>
#include <vector>

#include "app/frame_pacing.h"
#include "gpu/context.h"
#include "gpu/renderer.h"
#include "ui/error.h"
#include "ui/ops.h"

namespace ui::detail {

class FrameDrawer {
 public:
  explicit FrameDrawer(std::vector<gpu::Backend> backends) : backends_(std::move(backends)) {}
  ~FrameDrawer() { release(); }
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Reads `ops` only until it returns.
  Result<void> draw(const OpList& ops, Size size, FrameKind kind);
  Result<void> present();
  // The device's largest target, once its context exists; 0 until then.
  int maxTargetSize() const { return context_ ? context_->maxTargetSize() : 0; }

  // A paused window gives its renderer up; the next frame makes a new one.
  void dropRenderer();
  // Renderer first, then the context: both go before the window does.
  void release();

 private:
  std::vector<gpu::Backend> backends_;
  std::unique_ptr<gpu::Context> context_;
  std::unique_ptr<gpu::Renderer> renderer_;
};

}  // namespace ui::detail
