/*
 * Measures a glyph's ink by rasterizing it; an empty bitmap gives empty bounds.
 */
#include "ui/font.h"

namespace ui {

InkBounds Font::inkBounds(std::uint32_t glyph, int pixelSize) const {
  const GlyphBitmap bm = rasterize(glyph, pixelSize, 0);
  if (bm.width <= 0 || bm.height <= 0) return {};
  return {bm.left, bm.top, bm.width, bm.height};
}

}  // namespace ui
