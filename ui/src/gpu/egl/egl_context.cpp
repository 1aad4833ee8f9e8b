#include "gpu/egl/egl_context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gpu/egl/loaded_api.h"
#include "gpu/gl/es_version.h"
#include "gpu/gl/gl_renderer.h"

namespace ui::gpu::egl {
namespace {

std::string hexText(const char* format, EGLint code) {
  char text[128];
  std::snprintf(text, sizeof text, format, unsigned(code));
  return text;
}

// "name failed: 0x3001" and its kin, with the error EGL holds now.
std::unexpected<Error> failure(const char* format) { return std::unexpected(Error{hexText(format, eglGetError())}); }

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[n] == '\0' || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// Owns an initialised display: terminated last, after the context and surface.
struct DisplayHandle {
  EGLDisplay display = EGL_NO_DISPLAY;
  bool initialised = false;
  DisplayHandle() = default;
  DisplayHandle(const DisplayHandle&) = delete;
  DisplayHandle& operator=(const DisplayHandle&) = delete;
  ~DisplayHandle() {
    if (!initialised) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(display);
    eglReleaseThread();
  }
};

class EglContext final : public Context {
 public:
  EglContext(const NativeWindow& native, std::unique_ptr<DisplayHandle> display, EGLConfig config,
             EGLContext context, bool srgbOffered)
      : native_(native), display_(std::move(display)), config_(config), context_(context),
        srgbOffered_(srgbOffered) {}

  ~EglContext() override {
    EGLDisplay d = display_->display;
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(d, surface_);
    eglDestroyContext(d, context_);
  }
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // The window surface follows the window's size by itself on this platform, so fitting makes it
  // once, and afterwards only renews the swap interval with the context current.
  Result<void> fit(Size) override {
    if (surface_ == EGL_NO_SURFACE) {
      if (auto made = makeSurface(); !made) return made;
    }
    if (auto current = makeCurrent(); !current) return current;
    eglSwapInterval(display_->display, 1);
    if (maxTarget_ == 0) maxTarget_ = queryMaxTarget();
    return {};
  }

  int maxTargetSize() const override { return maxTarget_; }

  Result<void> makeCurrent() override {
    if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_) return {};
    if (!eglMakeCurrent(display_->display, surface_, surface_, context_))
      return failure("eglMakeCurrent error 0x%x");
    return {};
  }

  Result<std::unique_ptr<Renderer>> newRenderer() override {
    auto renderer = GlRenderer::create();
    if (!renderer) return std::unexpected(renderer.error());
    return std::unique_ptr<Renderer>(std::move(*renderer));
  }

  Result<void> present() override {
    if (!eglSwapBuffers(display_->display, surface_)) return failure("eglSwapBuffers failed (%x)");
    return {};
  }

 private:
  // The window surface is a renderbuffer and a viewport to the driver: the smaller limit binds.
  static int queryMaxTarget() {
    GLint renderbuffer = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::max(0, std::min({renderbuffer, viewport[0], viewport[1]}));
  }

  EGLSurface createSurface(bool srgb) {
    if (native_.platform != 0) {
      // Platform surfaces take a pointer to the native window, and wide attributes.
      const EGLAttrib attributes[] = {EGL_GL_COLORSPACE_KHR, EGL_GL_COLORSPACE_SRGB_KHR, EGL_NONE};
      auto window = native_.window;
      return eglCreatePlatformWindowSurface(display_->display, config_, &window,
                                            srgb ? attributes : attributes + 2);
    }
    const EGLint attributes[] = {EGL_GL_COLORSPACE_KHR, EGL_GL_COLORSPACE_SRGB_KHR, EGL_NONE};
    return eglCreateWindowSurface(display_->display, config_,
                                  reinterpret_cast<EGLNativeWindowType>(native_.window),
                                  srgb ? attributes : attributes + 2);
  }

  Result<void> makeSurface() {
    if (srgbOffered_) {
      surface_ = createSurface(true);
      if (surface_ != EGL_NO_SURFACE) return {};
    }
    surface_ = createSurface(false);
    if (surface_ == EGL_NO_SURFACE) {
      return std::unexpected(Error{std::string(contextStepLower) + ": " +
                                   hexText("eglCreateWindowSurface failed 0x%x (sRGB=false)", eglGetError())});
    }
    return {};
  }

  NativeWindow native_;
  std::unique_ptr<DisplayHandle> display_;
  EGLConfig config_;
  EGLContext context_;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool srgbOffered_;
  int maxTarget_ = 0;
};

// Naming the platform spares EGL from guessing it from the display pointer; an EGL without
// platform displays gets the plain call, and its surfaces take the plain window handle.
EGLDisplay getDisplay(NativeWindow& native) {
  if (native.platform != 0) {
    EGLDisplay display = eglGetPlatformDisplay(native.platform, native.display, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
    native.platform = 0;
  }
  return eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(native.display));
}

Result<EGLConfig> chooseConfig(EGLDisplay display, const NativeWindow& native, bool noConfigContext) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                               EGL_BLUE_SIZE,    8,               EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, attributes, nullptr, 0, &count)) return failure("eglChooseConfig failed: 0x%x");
  if (count == 0) {
    if (noConfigContext) return EGLConfig(EGL_NO_CONFIG_KHR);
    return std::unexpected(Error{"eglChooseConfig returned no configs"});
  }
  std::vector<EGLConfig> configs(std::size_t(count), nullptr);
  if (!eglChooseConfig(display, attributes, configs.data(), count, &count))
    return failure("eglChooseConfig failed: 0x%x");
  configs.resize(std::size_t(count));
  if (configs.empty()) return std::unexpected(Error{"eglChooseConfig returned no configs"});
  if (!native.visualId) return configs.front();
  // The window was made with its own visual: a surface can only be made with a matching config.
  for (EGLConfig config : configs) {
    EGLint visual = 0;
    if (!eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual)) {
      return std::unexpected(Error{std::string(contextStepLower) +
                                   ": eglGetConfigAttrib for _EGL_NATIVE_VISUAL_ID failed"});
    }
    if (visual == *native.visualId) return config;
  }
  return configs.front();
}

}  // namespace

Result<std::unique_ptr<Context>> newContext(const NativeWindow& window) {
  if (const auto& api = loadApi(); !api) return std::unexpected(api.error());
  NativeWindow native = window;
  auto display = std::make_unique<DisplayHandle>();
  display->display = getDisplay(native);
  if (display->display == EGL_NO_DISPLAY) return failure("eglGetDisplay failed: 0x%x");
  if (!eglInitialize(display->display, nullptr, nullptr)) return failure("eglInitialize failed: 0x%x");
  display->initialised = true;

  const char* extensions = eglQueryString(display->display, EGL_EXTENSIONS);
  auto config = chooseConfig(display->display, native,
                             hasExtension(extensions, "EGL_KHR_no_config_context"));
  if (!config) return std::unexpected(config.error());

  // Only OpenGL ES 3 is asked for: the renderer needs it (flat varyings, R8 textures, vertex
  // arrays), so an OpenGL ES 2 context would only fail later, at the first frame.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display->display, *config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return failure("eglCreateContext failed: 0x%x (tried OpenGL ES 3; OpenGL ES 2 is not drawn on)");
  // A driver may still hand out less than was asked for (Mesa under a version override).
  if (hasExtension(extensions, "EGL_KHR_surfaceless_context") &&
      eglMakeCurrent(display->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    const char* offered = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string version = offered ? offered : "";
    eglMakeCurrent(display->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (esMajorVersion(version.c_str()) < 3) {
      eglDestroyContext(display->display, context);
      return std::unexpected(Error{"egl: tried an OpenGL ES 3 context and got " + version +
                                   "; OpenGL ES 2 is not drawn on"});
    }
  }

  // VUREL_TEST_LINEAR_SURFACE=1 is for tests only: it makes the step act as if EGL offered no
  // sRGB window surfaces, so that the linear fallback can be drawn on and checked.
  const char* forceLinear = std::getenv("VUREL_TEST_LINEAR_SURFACE");
  bool srgb = hasExtension(extensions, "EGL_KHR_gl_colorspace") && !(forceLinear && std::string_view(forceLinear) == "1");
  return std::make_unique<EglContext>(native, std::move(display), *config, context, srgb);
}

}  // namespace ui::gpu::egl
