/*
 * Packs glyphs as the GL atlas does, but makes no graphics calls: coverage goes into texels_, a
 * row-major 8-bit image in memory. Each padded region written is appended to changes_ for a back
 * end to upload before drawing. When the packer grows, texels_ is resized to the new height and
 * keeps its earlier rows; growth is not recorded in changes_, so a back end notices it through
 * size(). clear() forgets placements while texels_ and changes_ stay.
 */
#include "gpu/glyph_cache.h"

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
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::uint64_t(std::uint32_t(k.pixelSize)));
  mix(k.glyph);
  mix(std::uint64_t(std::uint32_t(k.subpixel64)));
  return h;
}

GlyphCache::GlyphCache(int maxTextureSize)
    : maxHeight_(std::min(kPreferredMaxHeight, maxTextureSize)),
      packer_({std::min(kPreferredWidth, maxTextureSize), std::min(kInitialHeight, maxTextureSize)}) {
  glyphs_.reserve(256);
  // All zero, so padding and unused areas read as no coverage.
  texels_.assign(std::size_t(size().w) * std::size_t(size().h), 0);
}

std::optional<AtlasGlyph> GlyphCache::find(const GlyphKey& key) {
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap = key.font->rasterize(key.glyph, key.pixelSize, key.subpixel64);
  AtlasGlyph entry{{}, bitmap.left, bitmap.top};
  bool drawable = bitmap.width > 0 && bitmap.height > 0 &&
                  bitmap.coverage.size() >= std::size_t(bitmap.width) * std::size_t(bitmap.height);
  int paddedW = bitmap.width + 2 * kPadding, paddedH = bitmap.height + 2 * kPadding;
  // Blank or oversized glyphs are cached as empty, so they are never rasterised twice.
  if (!drawable || paddedW > packer_.area().w || paddedH > maxHeight_) {
    // Nothing to draw, or more than the largest image could ever hold: remember it as empty.
    glyphs_.emplace(key, entry);
    return entry;
  }

  std::optional<Point> at = packer_.place(paddedW, paddedH);
  while (!at && packer_.area().h < maxHeight_) {
    packer_.growTo(std::min(maxHeight_, packer_.area().h * 2));
    // The width never changes, so resizing keeps every earlier row in place and new rows are zero.
    texels_.resize(std::size_t(size().w) * std::size_t(size().h), 0);
    at = packer_.place(paddedW, paddedH);
  }
  // Nothing is cached, so the key is tried again after the caller's clear().
  if (!at) return std::nullopt;

  write(*at, bitmap, paddedW, paddedH);
  entry.texels = {{at->x + kPadding, at->y + kPadding},
                  {at->x + kPadding + bitmap.width, at->y + kPadding + bitmap.height}};
  glyphs_.emplace(key, entry);
  return entry;
}

void GlyphCache::write(Point at, const GlyphBitmap& bitmap, int paddedW, int paddedH) {
  const std::size_t stride = std::size_t(size().w);
  std::uint8_t* origin = texels_.data() + std::size_t(at.y) * stride + std::size_t(at.x);
  // The padding is written too: after clear() the place may hold an old glyph's texels.
  for (int row = 0; row < paddedH; ++row) std::memset(origin + std::size_t(row) * stride, 0, std::size_t(paddedW));
  for (int row = 0; row < bitmap.height; ++row) {
    std::memcpy(origin + std::size_t(row + kPadding) * stride + kPadding,
                bitmap.coverage.data() + std::size_t(row) * std::size_t(bitmap.width), std::size_t(bitmap.width));
  }
  // The change includes the padding, which was rewritten too.
  changes_.push_back({at, {at.x + paddedW, at.y + paddedH}});
  ++packed_;
}

// texels_ and pending changes_ stay; only placements are forgotten.
void GlyphCache::clear() {
  glyphs_.clear();
  packer_.clear();
}

}  // namespace ui::gpu
