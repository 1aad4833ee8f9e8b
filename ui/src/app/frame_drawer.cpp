#include "app/frame_drawer.h"

#include <string>
#include <utility>

namespace ui::detail {

Result<void> FrameDrawer::draw(const OpList& ops, Size size, FrameKind kind) {
  bool fit = kind == FrameKind::Repaint;
  if (!context_) {
    auto context = gpu::newContext(backends_);
    if (!context) return std::unexpected(context.error());
    context_ = std::move(*context);
    fit = true;
  }
  if (fit) {
    if (auto fitted = context_->fit(size); !fitted) return fitted;
  }
  if (auto current = context_->makeCurrent(); !current) return current;
  // Beyond the device's largest target the driver draws nowhere and the window would go on
  // showing an old picture: say so instead.
  if (int max = context_->maxTargetSize(); max > 0 && (size.w > max || size.h > max)) {
    return std::unexpected(Error{"gpu: the window's client area of " + std::to_string(size.w) + "x" +
                                 std::to_string(size.h) + " pixels is larger than the " + std::to_string(max) +
                                 " the GPU can draw"});
  }
  if (!renderer_) {
    auto renderer = context_->newRenderer();
    if (!renderer) return std::unexpected(renderer.error());
    renderer_ = std::move(*renderer);
  }
  return renderer_->draw(ops, size);
}

Result<void> FrameDrawer::present() {
  if (!context_) return {};
  return context_->present();
}

void FrameDrawer::dropRenderer() {
  if (!renderer_) return;
  // Its GPU objects belong to the context, which must be current while they are deleted.
  if (context_) (void)context_->makeCurrent();
  renderer_.reset();
}

void FrameDrawer::release() {
  dropRenderer();
  context_.reset();
}

}  // namespace ui::detail
