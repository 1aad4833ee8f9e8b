#pragma once
// How far a glyph's outline reaches, for widening the label's clip by the outlines' overhang.
#include <cstdint>

#include "text/fixed.h"
#include "ui/font.h"

namespace ui::text {

// The outline's bounds in 1/64 px relative to the pen on the baseline, y growing downwards.
// Empty (a space) when right <= left.
struct Ink {
  Fixed left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// Measured once per font, glyph and size on this thread and then remembered. Faces live as long
// as the process (the built-in collection and the shaper's installed fonts), so a font's address
// identifies it for good.
Ink inkOf(const Font& font, std::uint32_t glyph, int pixelSize);

}  // namespace ui::text
