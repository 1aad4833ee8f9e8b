#include "gpu/interior_bands.h"

#include <algorithm>
#include <cmath>

namespace ui::gpu {
namespace {

// Rounded edges are followed in steps of this many rows: the shaded rest of a band grows with
// its height, the number of pieces with the number of bands.
constexpr int kStep = 4;

float clampedRadius(const RoundedRect& s) {
  float half = 0.5f * std::min(s.rect.max.x - s.rect.min.x, s.rect.max.y - s.rect.min.y);
  return std::max(0.0f, std::min(s.radius, half));
}

// The columns where `s` covers every row of [top, bottom) in full: the narrowest of its
// horizontal extents over the band, which for a convex shape lies at the band's first or last row.
bool coveredRun(const RoundedRect& s, int top, int bottom, double& left, double& right) {
  const RectF& r = s.rect;
  if (top < r.min.y || bottom > r.max.y) return false;
  const double radius = clampedRadius(s);
  const double into = std::max({0.0, double(r.min.y) + radius - top, bottom - (double(r.max.y) - radius)});
  if (into > radius) return false;
  const double inset = radius - std::sqrt(std::max(0.0, radius * radius - into * into));
  left = std::max(left, double(r.min.x) + inset);
  right = std::min(right, double(r.max.x) - inset);
  return true;
}

void addBreaks(const RoundedRect& s, Rect bounds, std::vector<int>& breaks) {
  auto add = [&](double y) {
    if (y > bounds.min.y && y < bounds.max.y) breaks.push_back(int(y));
  };
  const RectF& r = s.rect;
  const double radius = clampedRadius(s);
  // Fractional edges get a band of their own row, whole rows a clean break.
  for (double y : {double(r.min.y), double(r.max.y)}) {
    add(std::floor(y));
    add(std::ceil(y));
  }
  if (radius <= 0) return;
  // The rounded parts, in steps from each edge inward; only the part within the bounds matters.
  const double topEnd = std::ceil(r.min.y + radius), bottomStart = std::floor(r.max.y - radius);
  for (double y = std::max(std::ceil(double(r.min.y)), double(bounds.min.y)); y < std::min(topEnd, double(bounds.max.y));
       y += kStep) {
    add(y);
  }
  add(topEnd);
  for (double y = std::min(std::floor(double(r.max.y)), double(bounds.max.y)); y > std::max(bottomStart, double(bounds.min.y));
       y -= kStep) {
    add(y);
  }
  add(bottomStart);
}

}  // namespace

std::span<const InteriorBand> InteriorBands::cut(Rect bounds, std::span<const RoundedRect> shapes) {
  std::vector<InteriorBand>& out = bands_;
  std::vector<int>& breaks = breaks_;
  out.clear();
  if (bounds.max.x <= bounds.min.x || bounds.max.y <= bounds.min.y) return out;
  breaks.clear();
  breaks.push_back(bounds.min.y);
  breaks.push_back(bounds.max.y);
  for (const RoundedRect& s : shapes) addBreaks(s, bounds, breaks);
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    InteriorBand band{breaks[i], breaks[i + 1], bounds.min.x, bounds.min.x};
    double left = bounds.min.x, right = bounds.max.x;
    bool covered = true;
    for (const RoundedRect& s : shapes) covered = covered && coveredRun(s, band.top, band.bottom, left, right);
    if (covered) {
      const double l = std::ceil(left), r = std::floor(right);
      if (r > l) {
        band.solidLeft = int(l);
        band.solidRight = int(r);
      }
    }
    if (!out.empty() && out.back().bottom == band.top && out.back().solidLeft == band.solidLeft &&
        out.back().solidRight == band.solidRight) {
      out.back().bottom = band.bottom;
    } else {
      out.push_back(band);
    }
  }
  return out;
}

}  // namespace ui::gpu
