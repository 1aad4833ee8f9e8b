#pragma once
// The glyph cache: rasterised glyphs packed into one 8-bit coverage image that a back end keeps
// as a texture across frames, so a frame that draws glyphs seen before rasterises nothing.
//
// It knows no graphics API: it says where each glyph lies and which regions of the image changed;
// the back end uploads those regions (or the whole image after it grew) before it draws with them.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "gpu/shelf_packer.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui::gpu {

struct GlyphKey {
  const Font* font = nullptr;
  int pixelSize = 0;
  std::uint32_t glyph = 0;
  int subpixel64 = 0;  // pen offset in 1/64 px, one of a few quantised steps
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const noexcept;
};

// Where a glyph's coverage lies in the image. An empty `texels` draws nothing (a space, or a
// glyph too large for any atlas).
struct AtlasGlyph {
  Rect texels;
  int left = 0, top = 0;  // as in GlyphBitmap
};

class GlyphCache {
 public:
  // `maxTextureSize` is the back end's limit for one side of a texture.
  explicit GlyphCache(int maxTextureSize);

  // The glyph's place, rasterising and packing it on first use. Nothing when the image is full:
  // draw what already uses it, clear() it and ask again.
  std::optional<AtlasGlyph> find(const GlyphKey& key);

  // Forgets every glyph (the image keeps its size).
  void clear();

  // The coverage image, rows of size().w texels from the top.
  Size size() const { return packer_.area(); }
  std::span<const std::uint8_t> texels() const { return texels_; }
  // Regions written since takeChanges() was last called; the image may also have grown since.
  std::span<const Rect> changes() const { return changes_; }
  void takeChanges() { changes_.clear(); }

  // Glyphs rasterised and written into the image since the cache was made.
  std::uint64_t packed() const { return packed_; }

 private:
  void write(Point at, const GlyphBitmap& bitmap, int paddedW, int paddedH);

  int maxHeight_;
  ShelfPacker packer_;
  std::vector<std::uint8_t> texels_;
  std::vector<Rect> changes_;
  std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
  std::uint64_t packed_ = 0;
};

}  // namespace ui::gpu
