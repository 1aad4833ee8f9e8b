/*
 * Derives a button's background from its base colour: disabled (no input) wins over hovered or
 * focused, which wins over the base; both variants mix each channel by integer weights over 256.
 */
#include "widget/button_colors.h"

#include <cstdint>

namespace ui::button_colors {

namespace {
std::uint8_t byte(unsigned v) { return std::uint8_t(v); }
}  // namespace

// The weights sum to 65536, so white gives exactly 255.
int luminance(Color c) { return int((13933u * c.r + 46871u * c.g + 4732u * c.b) / 65536u); }

Color hovered(Color c) {
  const unsigned target = luminance(c) <= 128 ? 255 : 0;
  // Moves one eighth toward the target: black becomes (255×32)/256 = 31.
  auto mix = [&](unsigned ch) { return byte((ch * 224 + target * 32) / 256); };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

Color disabled(Color c) {
  const unsigned l = unsigned(luminance(c));
  auto mix = [&](unsigned ch) { return byte((ch * 80 + l * 176) / 256); };
  return {mix(c.r), mix(c.g), mix(c.b), byte(c.a * 160u / 255u)};
}

Color background(Color base, bool hasInput, bool hoveredOrFocused) {
  if (!hasInput) return disabled(base);
  if (hoveredOrFocused) return hovered(base);
  return base;
}

}  // namespace ui::button_colors
