/*
 * Compiles a vertex and a fragment stage, links them and returns the program, or an error carrying
 * the driver's log; the owning handles delete every object made so far on each early return.
 */
#include "gpu/gl/shader_program.h"

#include <string>

namespace ui::gpu {
namespace {

// Driver logs can end in newlines, spaces or the terminating NUL, which would otherwise end up in
// the error text.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\0' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating NUL, which trimmed() then removes.
  std::string log(std::size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return trimmed(std::move(log));
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  return trimmed(std::move(log));
}

Result<GlShader> compile(GLenum stage, const char* source) {
  // Any stage other than the vertex stage is named fragment.
  const char* what = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  // glCreateShader returns 0 on failure, which the handle reads as false.
  GlShader shader(glCreateShader(stage));
  if (!shader) return std::unexpected(Error{std::string("gpu: glCreateShader failed for the ") + what + " shader"});
  glShaderSource(shader.get(), 1, &source, nullptr);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    return std::unexpected(Error{std::string("gpu: compiling the ") + what + " shader failed: " + shaderLog(shader.get())});
  }
  return shader;
}

}  // namespace

Result<GlProgram> buildProgram(const char* vertexSource, const char* fragmentSource) {
  auto vs = compile(GL_VERTEX_SHADER, vertexSource);
  if (!vs) return std::unexpected(vs.error());
  auto fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) return std::unexpected(fs.error());
  GlProgram program(glCreateProgram());
  if (!program) return std::unexpected(Error{"gpu: glCreateProgram failed"});
  glAttachShader(program.get(), vs->get());
  glAttachShader(program.get(), fs->get());
  glLinkProgram(program.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  // All three handles delete their objects as this returns.
  if (ok != GL_TRUE) {
    return std::unexpected(Error{"gpu: linking the shader program failed: " + programLog(program.get())});
  }
  // The program keeps what it needs; the shaders go with their handles.
  glDetachShader(program.get(), vs->get());
  glDetachShader(program.get(), fs->get());
  return program;
}

}  // namespace ui::gpu
