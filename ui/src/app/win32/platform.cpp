/*
 * Makes a new Win32 window back end on each call.
 */
#include "app/native_window.h"
#include "app/win32/win32_window.h"

namespace ui::detail {

std::unique_ptr<NativeWindow> newNativeWindow() { return std::make_unique<win32::Win32Window>(); }

}  // namespace ui::detail
