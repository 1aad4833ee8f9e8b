#pragma once
// Turns an operation list into pixels on the GPU context that made the renderer (gpu/context.h).
//
// Colours are converted from sRGB to linear light and premultiplied; blending happens in linear
// light into an sRGB-encoded target .
#include <memory>

#include "ui/error.h"
#include "ui/geometry.h"
#include "ui/ops.h"

namespace ui::gpu {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Clears the current draw framebuffer (size pixels) to opaque white and draws `ops` into it.
  // Reads `ops` and what it refers to only until it returns.
  virtual Result<void> draw(const OpList& ops, Size size) = 0;
};

}  // namespace ui::gpu
