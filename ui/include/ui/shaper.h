#pragma once
// The text shaper: text in, positioned glyphs of the faces it chooses out.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/font.h"

namespace ui {

struct FontRequest {
  std::string_view typeface;  // comma-separated families; empty: the default family list
  FontStyle style = FontStyle::Regular;
  FontWeight weight = FontWeight::Normal;
};

// One shaped glyph. Advances and offsets are in 1/64 pixel; `cluster` is the byte offset in the
// shaped text of the first character that the glyph stands for.
struct ShapedGlyph {
  const Font* font = nullptr;
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  std::int32_t advance64 = 0;
  std::int32_t xOffset64 = 0;
  std::int32_t yOffset64 = 0;
};

struct ShaperConfig {
  bool noInstalledFonts = false;
  std::vector<FontFace> collection;
};

// The collection option: sets the configuration's collection and touches nothing else.
struct CollectionOption {
  std::span<const FontFace> faces;
  void apply(ShaperConfig& config) const { config.collection.assign(faces.begin(), faces.end()); }
};

class Shaper {
 public:
  // A shaper that knows no built-in face and uses installed fonts only, set up at first use.
  Shaper();
  // Applies the collection option and sets the shaper up at once (installed-font scan included).
  explicit Shaper(CollectionOption collection);
  // Takes the configuration as it is and sets the shaper up at once.
  explicit Shaper(ShaperConfig config);
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // Shapes one paragraph (no line feeds) of UTF-8 at `pixelSize` px. Invalid UTF-8 shapes as
  // U+FFFD. The result stays valid until the next call on this shaper.
  std::span<const ShapedGlyph> shape(std::string_view utf8, const FontRequest& request, int pixelSize);

  // The face that the request chooses for `c` (the last-resort face when none maps it).
  const Font& faceFor(char32_t c, const FontRequest& request);

  // The face whose missing-glyph shape stands for unmapped characters.
  const Font& lastResort();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

CollectionOption withCollection(std::span<const FontFace> faces);

}  // namespace ui
