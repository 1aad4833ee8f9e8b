#pragma once
// The display's DPI as the window uses it, whatever the platform publishes.
#include <optional>

namespace ui::detail {

inline constexpr float defaultDpi = 96;
// Outside this range a published DPI is taken for a mistake and treated as missing. A quarter of
// the default (24) still gives a usable 200x150 window; ten times it (960) lies beyond the densest
// screens made, and well inside what window systems accept for the default window (800 dp at
// 960 DPI is 8000 pixels; X11 sizes end at 65535).
inline constexpr float minDpi = 24, maxDpi = 960;

// The DPI to use: the published one when it lies within the range, else the default. A DPI of
// exactly 0 is kept: the unit rule already counts a factor of 0 as 1.
float usableDpi(std::optional<float> published);

}  // namespace ui::detail
