#pragma once
// Places rectangles in a fixed-width area on shelves: rows as tall as the first rectangle
// that opened them. Simple and fast, and good enough for glyphs of a few sizes.
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace ui::gpu {

class ShelfPacker {
 public:
  explicit ShelfPacker(Size area) : area_(area) {}

  // The top-left corner for a w by h rectangle, or nothing when it does not fit.
  std::optional<Point> place(int w, int h);

  // Makes the area taller (never shorter); what is placed stays where it is.
  void growTo(int height) {
    if (height > area_.h) area_.h = height;
  }
  // Forgets everything placed.
  void clear() { shelves_.clear(); }

  Size area() const { return area_; }
  // The rows from the top that hold anything.
  int usedHeight() const { return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h; }

 private:
  struct Shelf {
    int y = 0, h = 0, usedW = 0;
  };
  Size area_;
  std::vector<Shelf> shelves_;
};

}  // namespace ui::gpu
