// Temporary stand-in until the font concern lands; delete when it does.
#include "ui/font.h"
#include "ui/shaper.h"

namespace ui {
int weightClass(FontWeight w) { return int(w); }
std::span<const FontFace> builtinCollection() { return {}; }
struct Shaper::Impl {};
Shaper::Shaper() = default;
Shaper::Shaper(CollectionOption) {}
Shaper::~Shaper() = default;
std::span<const ShapedGlyph> Shaper::shape(std::string_view, const FontRequest&, int) { return {}; }
CollectionOption withCollection(std::span<const FontFace> faces) { return {faces}; }
}  // namespace ui
