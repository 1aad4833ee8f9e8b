#pragma once
// 26.6 fixed point: text layout keeps horizontal positions and widths in 1/64 pixel and puts
// baselines on whole pixels. Sums are kept in 64 bits so that long lines cannot overflow.
#include <cmath>
#include <cstdint>
#include <limits>

namespace ui::text {

using Fixed = std::int64_t;  // 1/64 pixel

constexpr Fixed kOne = 64;

// Whole pixels up / down; floor division so negative values round the same way.
constexpr std::int64_t ceilPx(Fixed v) { return v >= 0 ? (v + kOne - 1) / kOne : -((-v) / kOne); }
constexpr std::int64_t floorPx(Fixed v) { return v >= 0 ? v / kOne : -((-v + kOne - 1) / kOne); }
// Nearest whole pixel, halves up.
constexpr std::int64_t roundPx(Fixed v) { return floorPx(v + kOne / 2); }

// A float amount of pixels truncated towards zero to 1/64 px. Out-of-range and NaN values
// saturate (NaN to 0) instead of invoking undefined conversion.
inline Fixed truncFixed(float px) {
  double v = double(px) * kOne;
  if (!(v == v)) return 0;
  constexpr double lim = double(std::numeric_limits<std::int32_t>::max()) * kOne;
  if (v > lim) return Fixed(lim);
  if (v < -lim) return Fixed(-lim);
  return Fixed(std::trunc(v));
}

// A font-unit length scaled to `pixelSize` px per em, rounded up to 1/64 px.
constexpr Fixed scaleUp(int units, int pixelSize, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  std::int64_t n = std::int64_t(units) * pixelSize * kOne;
  std::int64_t d = unitsPerEm;
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// The distance between baselines: size × scale formed in single precision, truncated to 1/64 px,
// then rounded to whole pixels with halves up (96 px × 1.2 gives 115, 120 px × 1.2 gives 144).
inline int lineStep(int sizePx, float scale) {
  return int(roundPx(truncFixed(float(sizePx) * scale)));
}

// Offset of a line of `lineWidth` inside `alignWidth` for middle alignment: half the free
// space, rounded down to 1/64 px.
constexpr Fixed centred(Fixed alignWidth, Fixed lineWidth) {
  Fixed free = alignWidth - lineWidth;
  return free >= 0 ? free / 2 : -((-free + 1) / 2);
}

}  // namespace ui::text
