#pragma once
// Plain value types for positions and sizes, in pixels unless a name says otherwise.
#include <cstdint>

namespace ui {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// Half-open integer rectangle [min, max).
struct Rect {
  Point min, max;
  bool operator==(const Rect&) const = default;
  int width() const { return max.x - min.x; }
  int height() const { return max.y - min.y; }
  bool contains(float x, float y) const { return x >= min.x && x < max.x && y >= min.y && y < max.y; }
};

struct PointF {
  float x = 0, y = 0;
  bool operator==(const PointF&) const = default;
};

struct RectF {
  PointF min, max;
  bool operator==(const RectF&) const = default;
};

// Distances from the window edges to the area that frames may use, in dp.
struct Insets {
  float top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const Insets&) const = default;
};

// 8-bit sRGB with straight (not premultiplied) alpha.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

}  // namespace ui
