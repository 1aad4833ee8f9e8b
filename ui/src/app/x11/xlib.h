#pragma once
// Xlib without its macro `None`, which would clash with the toolkit's enumerators of that name.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui::x11 {
inline constexpr unsigned long noResource = None;  // X's "no window / no pixmap / no atom"
}
#undef None
