#pragma once
// Turns an operation list into pixels with OpenGL ES 3 on the calling thread's current context.
//
// Colours are converted from sRGB to linear light and premultiplied; blending happens in linear
// light into an sRGB-encoded target (the window surface must be sRGB for that; see egl/).
#include <memory>

#include "ui/error.h"
#include "ui/geometry.h"
#include "ui/ops.h"

namespace ui::gpu {

class Renderer {
 public:
  // Needs a current OpenGL ES context; fails with the renderer's own text.
  static Result<std::unique_ptr<Renderer>> create();
  virtual ~Renderer() = default;

  // Clears the current draw framebuffer (size pixels) to opaque white and draws `ops` into it.
  // Reads `ops` and what it refers to only until it returns.
  virtual Result<void> draw(const OpList& ops, Size size) = 0;
};

}  // namespace ui::gpu
