#include "gpu/shelf_packer.h"

namespace ui::gpu {

std::optional<Point> ShelfPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > area_.w || h > area_.h) return std::nullopt;
  // Best fit among open shelves: the lowest one that is tall enough wastes least. A shelf much
  // taller than the rectangle is skipped so small glyphs do not strand big rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.h < h || s.h > h + h / 2 + 2 || area_.w - s.usedW < w) continue;
    if (!best || s.h < best->h) best = &s;
  }
  if (!best) {
    int y = usedHeight();
    if (area_.h - y < h) return std::nullopt;
    shelves_.push_back({y, h, 0});
    best = &shelves_.back();
  }
  Point at{best->usedW, best->y};
  best->usedW += w;
  return at;
}

}  // namespace ui::gpu
