#include "gpu/gl/fill_shader.h"

#include "gpu/gl/shader_program.h"

namespace ui::gpu {
namespace {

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

const char* const kFragmentSource = R"(#version 300 es
precision highp float;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

Result<FillShader> FillShader::create() {
  auto program = buildProgram(kVertexSource, kFragmentSource);
  if (!program) return std::unexpected(program.error());
  FillShader s;
  s.program = std::move(*program);
  s.viewport = glGetUniformLocation(s.program.get(), "uViewport");
  if (s.viewport < 0) return std::unexpected(Error{"gpu: the fill program lacks its viewport uniform"});
  return s;
}

}  // namespace ui::gpu
