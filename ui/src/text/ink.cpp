#include "text/ink.h"

#include <unordered_map>

#include "text/per_thread.h"

namespace ui::text {
namespace {

struct Key {
  const Font* font;
  std::uint32_t glyph;
  int pixelSize;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.font);
    h ^= std::hash<std::uint64_t>{}((std::uint64_t(k.glyph) << 32) | std::uint32_t(k.pixelSize)) +
         0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }
};

// Bounded so that a text cycling through many sizes cannot grow it without end.
constexpr std::size_t kMaxEntries = 4096;

}  // namespace

Ink inkOf(const Font& font, std::uint32_t glyph, int pixelSize) {
  auto& cache = perThread<std::unordered_map<Key, Ink, KeyHash>>();
  Key key{&font, glyph, pixelSize};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const InkBounds b = font.inkBounds(glyph, pixelSize);
  Ink ink;
  if (b.width > 0 && b.height > 0) {
    // The bounds are rounded outwards to pixels around the outline at pen offset 0. The outline
    // moves with the pen, so relative to any pen position it stays within these bounds.
    ink.left = Fixed(b.left) * kOne;
    ink.right = (Fixed(b.left) + b.width) * kOne;
    ink.top = -Fixed(b.top) * kOne;
    ink.bottom = (Fixed(b.height) - b.top) * kOne;
  }
  if (cache.size() >= kMaxEntries) cache.clear();
  cache.emplace(key, ink);
  return ink;
}

}  // namespace ui::text
