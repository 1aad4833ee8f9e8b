#pragma once
// A font whose glyphs are plain boxes of known size and coverage, so pixel tests can say exactly
// where each glyph must land. It counts how often it is asked to rasterise.
#include <atomic>
#include <map>

#include "ui/font.h"

namespace ui::test {

struct BoxGlyph {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::uint8_t coverage = 255;
};

class FakeFont final : public Font {
 public:
  // Glyph ids not in the map draw an 8x10 opaque box standing on the baseline.
  explicit FakeFont(std::map<std::uint32_t, BoxGlyph> glyphs = {}) : glyphs_(std::move(glyphs)) {}

  std::string_view family() const override { return "Fake"; }
  FontStyle style() const override { return FontStyle::Regular; }
  int declaredWeightClass() const override { return 400; }
  int unitsPerEm() const override { return 1000; }
  int ascent() const override { return 800; }
  int descent() const override { return 200; }
  int lineGap() const override { return 0; }
  bool hasChar(char32_t) const override { return true; }

  // The box's left edge moves right with the pen: by a whole pixel for each full 64, and a
  // partial pen step shows as partial coverage of the first and one extra column.
  GlyphBitmap rasterize(std::uint32_t glyph, int, int subpixel64) const override {
    ++calls;
    BoxGlyph box{8, 10, 0, 10, 255};
    if (auto it = glyphs_.find(glyph); it != glyphs_.end()) box = it->second;
    GlyphBitmap b{box.width, box.height, box.left, box.top, {}};
    if (box.width <= 0 || box.height <= 0) return b;
    const int shift = subpixel64 % 64;
    b.width += shift ? 1 : 0;
    b.coverage.assign(std::size_t(b.width) * b.height, box.coverage);
    if (shift) {
      for (int y = 0; y < b.height; ++y) {
        b.coverage[std::size_t(y) * b.width] = std::uint8_t(box.coverage * (64 - shift) / 64);
        b.coverage[std::size_t(y) * b.width + b.width - 1] = std::uint8_t(box.coverage * shift / 64);
      }
    }
    return b;
  }

  mutable std::atomic<int> calls{0};

 private:
  std::map<std::uint32_t, BoxGlyph> glyphs_;
};

}  // namespace ui::test
