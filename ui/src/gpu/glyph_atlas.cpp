/*
 * Caches rasterised glyphs in one GL_R8 texture placed by a shelf packer, with a CPU copy of every
 * texel in shadow_. find() returns a known key's place; on a miss it rasterises the glyph, places
 * it with padding (doubling the texture height up to maxHeight_ when full), writes it into the
 * shadow and uploads only that padded region. Growing reallocates the texture from the shadow, so
 * earlier glyphs survive it. clear() forgets placements but keeps the texture's size and contents.
 */
#include "gpu/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace ui::gpu {
namespace {

constexpr int kPreferredWidth = 2048;
constexpr int kInitialHeight = 256;
constexpr int kPreferredMaxHeight = 2048;
// Blank texels around each glyph, so linear filtering at a fractional position never picks up
// a neighbour.
constexpr int kPadding = 1;

}  // namespace

std::size_t GlyphKeyHash::operator()(const GlyphKey& k) const noexcept {
  std::size_t h = std::hash<const void*>{}(k.font);
  // Each field is folded into h with a large odd constant and shifts of h, so keys differing in
  // one field spread apart.
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::uint64_t(std::uint32_t(k.pixelSize)));
  mix(k.glyph);
  mix(std::uint64_t(std::uint32_t(k.subpixel64)));
  return h;
}

// Both sides are capped by the context limit: a limit of 1024 gives 1024 by 256, growing to at
// most 1024 high.
GlyphAtlas::GlyphAtlas(int maxTextureSize)
    : maxHeight_(std::min(kPreferredMaxHeight, maxTextureSize)),
      packer_({std::min(kPreferredWidth, maxTextureSize), std::min(kInitialHeight, maxTextureSize)}),
      texture_(makeTexture()) {
  glyphs_.reserve(256);
  allocateTexture();
}

void GlyphAtlas::allocateTexture() {
  Size s = packer_.area();
  // Only the height ever grows and the row stride stays the same, so existing rows keep their
  // texels and new rows start as zero.
  shadow_.resize(std::size_t(s.w) * std::size_t(s.h), 0);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // Rows of one byte per texel need not be multiples of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Re-sends the whole shadow, so glyphs placed before a growth reappear in the new storage.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.w, s.h, 0, GL_RED, GL_UNSIGNED_BYTE, shadow_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::optional<AtlasGlyph> GlyphAtlas::find(const GlyphKey& key) {
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap = key.font->rasterize(key.glyph, key.pixelSize, key.subpixel64);
  AtlasGlyph entry{{}, bitmap.left, bitmap.top};
  bool drawable = bitmap.width > 0 && bitmap.height > 0 &&
                  bitmap.coverage.size() >= std::size_t(bitmap.width) * std::size_t(bitmap.height);
  int paddedW = bitmap.width + 2 * kPadding, paddedH = bitmap.height + 2 * kPadding;
  // Cached with empty texels, so a blank or oversized glyph is rasterised only once.
  if (!drawable || paddedW > packer_.area().w || paddedH > maxHeight_) {
    // Nothing to draw, or more than the largest texture could ever hold: remember it as empty.
    glyphs_.emplace(key, entry);
    return entry;
  }

  std::optional<Point> at = packer_.place(paddedW, paddedH);
  // Heights double, e.g. 256, 512, 1024, 2048, until the glyph fits or maxHeight_ is reached.
  while (!at && packer_.area().h < maxHeight_) {
    packer_.growTo(std::min(maxHeight_, packer_.area().h * 2));
    allocateTexture();
    at = packer_.place(paddedW, paddedH);
  }
  // Nothing is cached here, so the same key is rasterised again after the caller's clear().
  if (!at) return std::nullopt;

  upload(*at, bitmap, paddedW, paddedH);
  // The texels exclude the padding, leaving a blank border on every side.
  entry.texels = {{at->x + kPadding, at->y + kPadding},
                  {at->x + kPadding + bitmap.width, at->y + kPadding + bitmap.height}};
  glyphs_.emplace(key, entry);
  return entry;
}

void GlyphAtlas::upload(Point at, const GlyphBitmap& bitmap, int paddedW, int paddedH) {
  const int stride = packer_.area().w;
  std::uint8_t* origin = shadow_.data() + std::size_t(at.y) * stride + at.x;
  // The padding is zeroed too, since after clear() this place may still hold an old glyph.
  for (int row = 0; row < paddedH; ++row) std::memset(origin + std::size_t(row) * stride, 0, paddedW);
  for (int row = 0; row < bitmap.height; ++row) {
    std::memcpy(origin + std::size_t(row + kPadding) * stride + kPadding,
                bitmap.coverage.data() + std::size_t(row) * bitmap.width, bitmap.width);
  }
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The row length lets GL read the region directly out of the shadow; it is reset so later
  // uploads are not affected.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, paddedW, paddedH, GL_RED, GL_UNSIGNED_BYTE, origin);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  ++uploads_;
}

void GlyphAtlas::clear() {
  glyphs_.clear();
  packer_.clear();
}

}  // namespace ui::gpu
