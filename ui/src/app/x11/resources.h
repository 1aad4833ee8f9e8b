#pragma once
// The display's DPI as the desktop publishes it: Xft.dpi in the X resource database.
#include <optional>
#include <string_view>

namespace ui::x11 {

// Xft.dpi from the text of a resource database (the root window's RESOURCE_MANAGER), if it holds
// a usable value: a finite number of at least 0. A value of 0 is kept, since the unit rule already
// treats a factor of 0 as 1.
std::optional<float> xftDpi(std::string_view resources);

// What the window uses: Xft.dpi, else 96.
float displayDpi(std::string_view resources);

}  // namespace ui::x11
