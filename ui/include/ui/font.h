#pragma once
// Font faces, the weight scale and the built-in collection.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum class FontStyle : std::uint8_t { Regular, Italic };

// The nine weights; the value is the OpenType weight class.
enum class FontWeight : int {
  Thin = 100, ExtraLight = 200, Light = 300, Normal = 400, Medium = 500,
  SemiBold = 600, Bold = 700, ExtraBold = 800, Black = 900,
};

// The OpenType class a request stands for: its own when it is one of the nine, else 400.
int weightClass(FontWeight w);

// A glyph's coverage bitmap: 8-bit alpha, rows top to bottom; `left`/`top` place its top-left
// corner relative to the pen position on the baseline (top is upwards-positive).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> coverage;
};

// The whole pixels that a glyph's outline touches with the pen on the baseline at 0: the box of
// rasterize()'s bitmap at subpixel offset 0 (top is upwards-positive); empty for a blank glyph.
struct InkBounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const InkBounds&) const = default;
};

// One parsed font. Immutable once made and safe to use from any thread.
class Font {
 public:
  virtual ~Font() = default;

  virtual std::string_view family() const = 0;
  virtual FontStyle style() const = 0;
  virtual int declaredWeightClass() const = 0;

  // Vertical metrics in font units.
  virtual int unitsPerEm() const = 0;
  virtual int ascent() const = 0;
  virtual int descent() const = 0;  // positive, below the baseline
  virtual int lineGap() const = 0;

  virtual bool hasChar(char32_t c) const = 0;

  // Rasterises a glyph at `pixelSize` px, its pen moved right by `subpixel64` / 64 px.
  virtual GlyphBitmap rasterize(std::uint32_t glyph, int pixelSize, int subpixel64) const = 0;

  // The glyph's ink bounds at `pixelSize` px. This default rasterises the glyph; a font that can
  // read them from the outline does so, which costs the same at every size.
  virtual InkBounds inkBounds(std::uint32_t glyph, int pixelSize) const;
};

// One entry of a collection.
struct FontFace {
  std::string typeface;  // family name
  FontStyle style = FontStyle::Regular;
  FontWeight weight = FontWeight::Normal;  // what the face is filed under
  std::shared_ptr<const Font> font;
};

// The twelve built-in faces, parsed by the first call in the process; every call shares them.
std::span<const FontFace> builtinCollection();

}  // namespace ui
