#pragma once
// OpenGL ES through EGL: a display, a configuration for window surfaces, an OpenGL ES 3 (else 2)
// context, and a window surface in the sRGB colour space where EGL offers one.
//
// Kept free of any window system's headers: the back end hands over its native handles as numbers.
#include <cstdint>
#include <memory>
#include <optional>

#include "gpu/context.h"

namespace ui::gpu::egl {

struct NativeWindow {
  std::uint32_t platform = 0;     // EGL_PLATFORM_*; 0: let eglGetDisplay guess from the display
  void* display = nullptr;        // the window system's connection (e.g. an X11 Display*)
  std::uintptr_t window = 0;      // the window (e.g. an X11 Window id)
  std::optional<std::int32_t> visualId;  // prefer the configuration that matches this visual
};

// Makes the display, configuration and context; the window surface comes at the first fit.
Result<std::unique_ptr<Context>> newContext(const NativeWindow& native);

}  // namespace ui::gpu::egl
