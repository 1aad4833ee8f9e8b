// The EGL context on a real X window: made, fitted, current, presenting, and sRGB-encoded, so
// that blending happens in linear light.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "gpu/egl/egl_context.h"
#include "system/xvfb.h"

namespace {

TEST(EglContext, DrawsIntoAnSrgbWindowSurfaceAndPresents) {
  auto x = harness::Xvfb::start(640, 480);
  ASSERT_TRUE(x);
  Display* d = x->display();
  Window window = XCreateSimpleWindow(d, x->root(), 0, 0, 64, 48, 0, 0, 0);
  XMapWindow(d, window);
  XSync(d, False);
  ui::gpu::egl::NativeWindow native{0x31D5 /* EGL_PLATFORM_X11_KHR */, d, window,
                               std::int32_t(XVisualIDFromVisual(DefaultVisual(d, DefaultScreen(d))))};
  auto context = ui::gpu::egl::newContext(native);
  ASSERT_TRUE(context) << context.error().text;
  ASSERT_TRUE((*context)->fit({64, 48}));
  ASSERT_TRUE((*context)->makeCurrent());

  GLint encoding = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  EXPECT_EQ(encoding, GL_SRGB);
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  EXPECT_EQ(major, 3);

  // Half of white in linear light is stored as sRGB 188, not 128.
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_NEAR(pixel[0], 188, 1);
  EXPECT_TRUE((*context)->present());
  context->reset();  // released before the window and the connection
  XDestroyWindow(d, window);
}

}  // namespace
