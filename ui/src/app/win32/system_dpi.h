#pragma once
// The DPI the window opens at: the primary monitor's effective DPI where the system can say it
// (GetDpiForMonitor, found at run time: older systems lack it), else the screen's logical DPI.
// Nothing when neither can be read.
#include <optional>

namespace ui::win32 {

std::optional<float> systemDpi();

}  // namespace ui::win32
