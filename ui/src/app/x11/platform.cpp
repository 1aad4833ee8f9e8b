/*
 * Picks the X11 back end as the program's native window.
 */
#include "app/native_window.h"
#include "app/x11/x11_window.h"

namespace ui::detail {

std::unique_ptr<NativeWindow> newNativeWindow() { return std::make_unique<x11::X11Window>(); }

}  // namespace ui::detail
