/*
 * Builds the program for quads of one colour: the vertex stage maps pixel positions to clip space
 * and the fragment stage writes the flat colour through encoded(), then create() looks up its two
 * uniforms.
 */
#include "gpu/gl/fill_shader.h"

#include <string>

#include "gpu/gl/shader_program.h"
#include "gpu/gl/srgb_encoding.h"

namespace ui::gpu {
namespace {

// With a viewport of 800 by 600, pixel (0, 0) maps to (-1, 1) and (800, 600) to (1, -1): y is
// flipped because pixel rows count downward.
const char* const kVertexSource = R"(#version 300 es
uniform vec2 uViewport;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
flat out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentHead = R"(#version 300 es
precision highp float;
flat in vec4 vColor;
out vec4 fragColor;
)";

const char* const kFragmentBody = R"(
void main() { fragColor = encoded(vColor); }
)";

}  // namespace

Result<FillShader> FillShader::create() {
  // The body calls encoded() and the uniform uEncodeSrgb is looked up below, yet neither the head
  // nor the body declares them, so the sRGB snippet must sit between the two.
  const std::string fragment = std::string(kFragmentHead) + kSrgbEncodingGlsl + kFragmentBody;
  auto program = buildProgram(kVertexSource, fragment.c_str());
  if (!program) return std::unexpected(program.error());
  FillShader s;
  s.program = std::move(*program);
  s.viewport = glGetUniformLocation(s.program.get(), "uViewport");
  s.encodeSrgb = glGetUniformLocation(s.program.get(), "uEncodeSrgb");
  // GL also reports -1 for a uniform the compiler dropped as unused, so that fails here too.
  if (s.viewport < 0 || s.encodeSrgb < 0) return std::unexpected(Error{"gpu: the fill program lacks one of its uniforms"});
  return s;
}

}  // namespace ui::gpu
