#pragma once
// dp (device-independent pixels) and sp (scaled pixels) and their conversion to whole pixels.

namespace ui {

// Pixels per dp and per sp. Both are DPI × (the float nearest 1/96), formed in single precision,
// so 96 DPI gives exactly 1 and 120 DPI gives 1.25.
struct Metric {
  float pxPerDp = 1;
  float pxPerSp = 1;

  // v × factor in double precision (a factor of exactly 0 counts as 1), rounded to the nearest
  // whole pixel with halves away from zero, negative values included.
  int dp(float v) const;
  int sp(float v) const;

  bool operator==(const Metric&) const = default;
};

Metric metricForDpi(float dpi);

// The rounding rule alone: v × factor, factor 0 counting as 1, halves away from zero.
int toPixels(float v, float factor);

}  // namespace ui
