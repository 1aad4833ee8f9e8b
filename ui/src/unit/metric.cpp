#include <cmath>

#include "ui/unit.h"

namespace ui {

int toPixels(float v, float factor) {
  double f = factor == 0 ? 1.0 : double(factor);
  return int(std::lround(double(v) * f));  // lround rounds halves away from zero
}

int Metric::dp(float v) const { return toPixels(v, pxPerDp); }
int Metric::sp(float v) const { return toPixels(v, pxPerSp); }

Metric metricForDpi(float dpi) {
  constexpr float perDpi = float(1.0 / 96.0);
  float px = dpi * perDpi;
  return Metric{px, px};
}

}  // namespace ui
