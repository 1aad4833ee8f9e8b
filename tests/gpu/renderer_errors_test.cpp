// Failures come back as errors with the renderer's own text.
#include <gtest/gtest.h>

#include "gpu/gl/gl_renderer.h"
#include "gpu/gl/shader_program.h"
#include "offscreen.h"

namespace ui::test {
namespace {

// No Offscreen is created in this test, so `create` is expected to fail, and the error text is
// compared exactly.
TEST(RendererErrors, NoCurrentContext) {
  auto r = gpu::GlRenderer::create();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text, "gpu: no current OpenGL ES context");
}

TEST(RendererErrors, IncompleteTargetIsAnErrorNotASilentFrame) {
  auto off = Offscreen::create({8, 8});
  ASSERT_TRUE(off) << off.error().text;
  auto r = gpu::GlRenderer::create();
  ASSERT_TRUE(r) << r.error().text;
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  // A framebuffer with no attachment is incomplete, so the renderer must refuse to draw into it.
  // The error reports the GL status in lowercase hex.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);  // no attachment
  OpList ops;
  // The op list is empty, so the failure can only come from checking the bound target, not from
  // any drawing.
  auto drawn = (*r)->draw(ops, {8, 8});
  ASSERT_FALSE(drawn);
  EXPECT_EQ(drawn.error().text, "gpu: the target framebuffer is incomplete: 0x8cd7");
  glDeleteFramebuffers(1, &fbo);
  // The renderer is released here, while `off` still holds the context it was made in.
  r->reset();
}

TEST(RendererErrors, ShaderCompileAndLinkFailuresCarryTheDriverLog) {
  auto off = Offscreen::create({8, 8});
  ASSERT_TRUE(off) << off.error().text;
  const char* vs = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* fs = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  // The fragment source names an undeclared identifier, so compilation fails. The length check
  // below proves that the driver's log follows the prefix.
  auto bad = gpu::buildProgram(vs, "#version 300 es\nvoid main() { nonsense; }\n");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().text.starts_with("gpu: compiling the fragment shader failed: ")) << bad.error().text;
  EXPECT_GT(bad.error().text.size(), std::string("gpu: compiling the fragment shader failed: ").size());
  // A varying the fragment stage reads but the vertex stage never writes fails at link time.
  auto unlinked = gpu::buildProgram(
      vs, "#version 300 es\nprecision mediump float;\nin vec4 v;\nout vec4 c;\nvoid main() { c = v; }\n");
  ASSERT_FALSE(unlinked);
  EXPECT_TRUE(unlinked.error().text.starts_with("gpu: linking the shader program failed")) << unlinked.error().text;
  // The same vertex shader builds with a matching fragment stage, so both failures above come from
  // the fragment sources.
  EXPECT_TRUE(gpu::buildProgram(vs, fs));
}

TEST(RendererErrors, EmptyTargetDrawsNothingAndSucceeds) {
  auto off = Offscreen::create({8, 8});
  ASSERT_TRUE(off) << off.error().text;
  auto r = gpu::GlRenderer::create();
  ASSERT_TRUE(r) << r.error().text;
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {8, 8}}, 0, {0, 0, 0, 255}});
  // A zero height or a negative width counts as an empty target. `draw` succeeds even though a
  // shape is queued.
  EXPECT_TRUE((*r)->draw(ops, {0, 600}));
  EXPECT_TRUE((*r)->draw(ops, {800, -1}));
  r->reset();
}

}  // namespace
}  // namespace ui::test
