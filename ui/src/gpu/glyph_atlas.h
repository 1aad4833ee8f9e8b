#pragma once
// The glyph cache: rasterised glyphs kept in one 8-bit coverage texture across frames, so a
// frame that draws glyphs seen before uploads nothing.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gpu/gl_object.h"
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

// Where a glyph's coverage lies in the texture. An empty `texels` draws nothing (a space, or a
// glyph too large for any atlas).
struct AtlasGlyph {
  Rect texels;
  int left = 0, top = 0;  // as in GlyphBitmap
};

class GlyphAtlas {
 public:
  // Needs the current context; `maxTextureSize` is the context's limit.
  explicit GlyphAtlas(int maxTextureSize);

  // The glyph's place, rasterising and uploading it on first use. Nothing when the texture is
  // full: draw what already uses it, clear() it and ask again.
  std::optional<AtlasGlyph> find(const GlyphKey& key);

  // Forgets every glyph (the texture keeps its size).
  void clear();

  GLuint texture() const { return texture_.get(); }
  Size size() const { return packer_.area(); }
  // Glyphs rasterised and uploaded since the atlas was made.
  std::uint64_t uploads() const { return uploads_; }

 private:
  void allocateTexture();
  void upload(Point at, const GlyphBitmap& bitmap, int paddedW, int paddedH);

  int maxHeight_;
  ShelfPacker packer_;
  std::vector<std::uint8_t> shadow_;  // the texture's contents, to refill it when it grows
  GlTexture texture_;
  std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
  std::uint64_t uploads_ = 0;
};

}  // namespace ui::gpu
