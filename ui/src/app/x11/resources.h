#pragma once
// The display's DPI as the desktop publishes it: Xft.dpi in the X resource database.
#include <optional>
#include <string_view>

namespace ui::x11 {

// Xft.dpi from the text of a resource database (the root window's RESOURCE_MANAGER), if it holds
// a number. Whether the number is usable is the window core's to judge.
std::optional<float> xftDpi(std::string_view resources);

}  // namespace ui::x11
