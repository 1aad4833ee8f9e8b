#include "font/shape_cache.h"

#include <functional>

namespace ui::font {

std::size_t ShapeCache::Hash::operator()(const ShapeKey& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string_view>{}(k.typeface));
  mix(static_cast<std::size_t>(k.style));
  mix(static_cast<std::size_t>(k.weightClass));
  mix(static_cast<std::size_t>(k.pixelSize));
  return h;
}

const std::vector<ShapedGlyph>* ShapeCache::find(const ShapeKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, it->second);
  return &it->second->glyphs;
}

const std::vector<ShapedGlyph>& ShapeCache::insert(const ShapeKey& key, std::span<const ShapedGlyph> glyphs) {
  if (auto it = index_.find(key); it != index_.end()) {
    it->second->glyphs.assign(glyphs.begin(), glyphs.end());
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->glyphs;
  }
  if (capacity_ > 0 && entries_.size() >= capacity_) {
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  Entry& e = entries_.emplace_front();
  e.text.assign(key.text);
  e.typeface.assign(key.typeface);
  e.key = ShapeKey{e.text, e.typeface, key.style, key.weightClass, key.pixelSize};
  e.glyphs.assign(glyphs.begin(), glyphs.end());
  index_.emplace(e.key, entries_.begin());
  return e.glyphs;
}

}  // namespace ui::font
