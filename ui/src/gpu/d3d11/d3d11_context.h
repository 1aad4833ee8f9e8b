#pragma once
// The Direct3D 11 GPU back end: a hardware device and a swap chain for one window, and the
// renderer that draws on it. The window back end passes its HWND as a number, so that this header
// pulls no Windows header into whoever calls it.
#include <cstdint>
#include <memory>

#include "gpu/context.h"
#include "ui/error.h"

namespace ui::gpu::d3d11 {

// A context over a new hardware device with an sRGB swap chain of the window's client size.
// Failures read "NewContext: <call>: 0x<code>".
Result<std::unique_ptr<gpu::Context>> newContext(std::uintptr_t hwnd);

}  // namespace ui::gpu::d3d11
