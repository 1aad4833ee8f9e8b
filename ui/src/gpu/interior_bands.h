#pragma once
// Where a shape drawn under clips is fully covered: the pixels whose coverage, as the coverage
// shader computes it, is exactly 1. Those need no shader work: a solid fill gives the same pixel.
//
// The shape and its clips are rounded rectangles (a plain rectangle has radius 0, a disc a radius
// of half its size). Their intersection is cut into horizontal bands of whole pixel rows; in each
// band one run of whole columns is fully covered on every row. Bands are finer where a rounded
// edge makes the covered run change from row to row.
#include <span>
#include <vector>

#include "ui/geometry.h"

namespace ui::gpu {

struct RoundedRect {
  RectF rect;
  float radius = 0;  // clamped to half the shorter side, as the shader does
};

struct InteriorBand {
  int top = 0, bottom = 0;            // rows [top, bottom)
  int solidLeft = 0, solidRight = 0;  // columns [solidLeft, solidRight) fully covered; none if equal
};

class InteriorBands {
 public:
  // Cuts `bounds` (whole pixels) into bands, top to bottom, covering it without gaps; neighbouring
  // bands with the same covered run are merged. Valid until the next call.
  std::span<const InteriorBand> cut(Rect bounds, std::span<const RoundedRect> shapes);

 private:
  std::vector<InteriorBand> bands_;  // kept to reuse their storage
  std::vector<int> breaks_;
};

}  // namespace ui::gpu
