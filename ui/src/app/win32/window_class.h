#pragma once
// The window class, registered once per process (the first window's UI thread does it; a failure
// is remembered too), after the process has declared itself DPI-aware.
#include <windows.h>

#include "ui/error.h"

namespace ui::win32 {

struct WindowClass {
  HINSTANCE module = nullptr;
  HCURSOR arrow = nullptr;
  const wchar_t* name = nullptr;
};

// Class style: repaint the whole client area after any change of width or height, and keep a
// device context of its own.
inline constexpr UINT classStyle = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;

const Result<WindowClass>& windowClass(WNDPROC handler);

}  // namespace ui::win32
