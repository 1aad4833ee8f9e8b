#pragma once
// Compiling and linking GLSL ES programs, with the driver's log in the error.
#include "gpu/gl/gl_object.h"
#include "ui/error.h"

namespace ui::gpu {

Result<GlProgram> buildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace ui::gpu
