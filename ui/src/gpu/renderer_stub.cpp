// Temporary stand-in until the renderer lands: clears to white, draws nothing. Delete when it does.
#include <GLES3/gl3.h>

#include "gpu/renderer.h"
namespace ui::gpu {
namespace {
class ClearRenderer final : public Renderer {
  Result<void> draw(const OpList&, Size size) override {
    glViewport(0, 0, size.w, size.h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return {};
  }
};
}  // namespace
Result<std::unique_ptr<Renderer>> Renderer::create() { return std::make_unique<ClearRenderer>(); }
}  // namespace ui::gpu
