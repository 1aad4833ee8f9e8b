#pragma once
// An offscreen OpenGL ES 3 target for pixel tests: a surfaceless EGL context on Mesa (a 1x1
// pbuffer where surfaceless is missing) drawing into a framebuffer with an sRGB attachment, read
// back top row first. Also a PNG writer, so a person can look at what a test saw.
//
// One Offscreen at a time per process: it terminates the EGL display when it goes. Make it
// before the renderer and let the renderer go first (declare it first).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/png.h"
#include "ui/error.h"
#include "ui/geometry.h"

namespace ui::test {

// Pixels in rows from the top, 8-bit RGBA as stored (sRGB-encoded).
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;

  Color at(int x, int y) const {
    const std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

class Offscreen {
 public:
  static Result<std::unique_ptr<Offscreen>> create(Size size) {
    std::unique_ptr<Offscreen> o(new Offscreen);
    if (auto r = o->init(size); !r) return std::unexpected(r.error());
    return o;
  }

  ~Offscreen() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
      if (eglGetCurrentContext() == context_) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
      }
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
  }
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  Size size() const { return size_; }

  // Reallocates the sRGB colour buffer at a new size (contents undefined until drawn).
  void resize(Size size) {
    size_ = size;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_SRGB8_ALPHA8, size.w, size.h);
  }

  Image read() const {
    Image img{size_.w, size_.h, std::vector<std::uint8_t>(std::size_t(size_.w) * size_.h * 4)};
    std::vector<std::uint8_t> raw(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.w, size_.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows run from the bottom; the renderer's y runs down from the top.
    const std::size_t row = std::size_t(size_.w) * 4;
    for (int y = 0; y < size_.h; ++y) {
      std::copy_n(raw.data() + std::size_t(size_.h - 1 - y) * row, row, img.rgba.data() + std::size_t(y) * row);
    }
    return img;
  }

 private:
  Offscreen() = default;

  static std::string eglError(const char* call) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed: 0x%x", call, unsigned(eglGetError()));
    return text;
  }

  Result<void> init(Size size) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    bool surfaceless = display_ != EGL_NO_DISPLAY;
    if (!surfaceless) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY) return std::unexpected(Error{eglError("eglGetDisplay")});
    if (!eglInitialize(display_, nullptr, nullptr)) {
      display_ = EGL_NO_DISPLAY;
      return std::unexpected(Error{eglError("eglInitialize")});
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return std::unexpected(Error{eglError("eglBindAPI")});
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
      return std::unexpected(Error{eglError("eglChooseConfig")});
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return std::unexpected(Error{eglError("eglCreateContext")});
    if (!surfaceless) {
      const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      surface_ = eglCreatePbufferSurface(display_, config, pbufferAttribs);
      if (surface_ == EGL_NO_SURFACE) return std::unexpected(Error{eglError("eglCreatePbufferSurface")});
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
      return std::unexpected(Error{eglError("eglMakeCurrent")});
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    resize(size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER); s != GL_FRAMEBUFFER_COMPLETE) {
      char text[64];
      std::snprintf(text, sizeof text, "sRGB framebuffer incomplete: 0x%x", unsigned(s));
      return std::unexpected(Error{text});
    }
    return {};
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  GLuint fbo_ = 0, colour_ = 0;
  Size size_;
};

inline bool writePng(const Image& img, const std::filesystem::path& path) {
  return test_support::writePng(path, img.w, img.h, 4, img.rgba.data());
}

}  // namespace ui::test
