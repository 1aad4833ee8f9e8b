#pragma once
// The one program that draws every quad (see quad_vertex.h).
#include "gpu/gl/gl_object.h"
#include "ui/error.h"

namespace ui::gpu {

struct QuadShader {
  GlProgram program;
  GLint viewport = -1;   // vec2: target size in pixels
  GLint atlas = -1;      // sampler2D: glyph coverage
  GLint atlasSize = -1;  // vec2: its size in texels
  GLint encodeSrgb = -1; // bool: the target stores what it is given, so encode to sRGB

  static Result<QuadShader> create();
  // Points the vertex attributes at QuadVertex fields in the bound array buffer.
  static void setAttributes();
};

}  // namespace ui::gpu
