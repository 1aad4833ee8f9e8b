/*
 * Converts 8-bit sRGB colours to premultiplied linear floats through a 256-entry table built on
 * first use, and linear values back to sRGB with the sRGB transfer curve.
 */
#include "gpu/linear_color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui::gpu {
namespace {

std::array<float, 256> makeTable() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) {
    double s = i / 255.0;
    t[i] = float(s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
  }
  return t;
}

}  // namespace

float srgbToLinear(std::uint8_t channel) {
  // Built once, on the first call.
  static const std::array<float, 256> table = makeTable();
  return table[channel];
}

float linearToSrgb(float linear) {
  // Clamped first, so out-of-range input maps to 0 or 1.
  const double l = std::clamp(double(linear), 0.0, 1.0);
  return float(l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
}

LinearColor premultipliedLinear(Color c) {
  // Example: alpha 128 gives about 0.502, which scales each linear channel.
  float a = c.a / 255.0f;
  return {srgbToLinear(c.r) * a, srgbToLinear(c.g) * a, srgbToLinear(c.b) * a, a};
}

}  // namespace ui::gpu
