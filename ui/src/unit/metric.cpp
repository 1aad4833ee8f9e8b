#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/unit.h"

namespace ui {

int toPixels(float v, float factor) {
  double f = factor == 0 ? 1.0 : double(factor);
  double px = std::round(double(v) * f);  // halves away from zero
  // Not a number is no distance; beyond the int range is as far as an int goes.
  if (std::isnan(px)) return 0;
  return int(std::clamp(px, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int Metric::dp(float v) const { return toPixels(v, pxPerDp); }
int Metric::sp(float v) const { return toPixels(v, pxPerSp); }

Metric metricForDpi(float dpi) {
  constexpr float perDpi = float(1.0 / 96.0);
  float px = dpi * perDpi;
  return Metric{px, px};
}

}  // namespace ui
