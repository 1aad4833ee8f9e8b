#pragma once
// The program for quads of one colour that cover their pixels in full (the interiors of translucent
// shapes): no coverage work at all. It reads the position and colour of QuadVertex, through the same
// attribute locations as the coverage program, so both draw from one vertex array.
#include "gpu/gl/gl_object.h"
#include "ui/error.h"

namespace ui::gpu {

struct FillShader {
  GlProgram program;
  GLint viewport = -1;    // vec2: target size in pixels
  GLint encodeSrgb = -1;  // bool: the target stores what it is given, so encode to sRGB

  static Result<FillShader> create();
};

}  // namespace ui::gpu
