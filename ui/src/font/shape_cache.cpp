#include "font/shape_cache.h"

#include <algorithm>
#include <functional>

namespace ui::font {

namespace {
// A new entry gets room for this many characters and glyphs, so that taking it over later for a
// slightly longer text (a frame counter gaining a digit) needs no new storage.
constexpr std::size_t minRoom = 32;
}  // namespace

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
  // The buckets are made once, for a full cache, so filing an entry never rehashes.
  if (index_.bucket_count() * index_.max_load_factor() < float(capacity_)) index_.reserve(capacity_);
  if (capacity_ > 0 && entries_.size() >= capacity_) {
    entries_.splice(entries_.begin(), entries_, std::prev(entries_.end()));
    return fill(key, glyphs, index_.extract(entries_.front().key));
  }
  entries_.emplace_front();
  return fill(key, glyphs, {});
}

const std::vector<ShapedGlyph>& ShapeCache::fill(const ShapeKey& key, std::span<const ShapedGlyph> glyphs,
                                                 Index::node_type node) {
  Entry& e = entries_.front();
  if (node.empty()) {
    e.text.reserve(std::max(key.text.size(), minRoom));
    e.glyphs.reserve(std::max(glyphs.size(), minRoom));
  }
  e.text.assign(key.text);
  e.typeface.assign(key.typeface);
  e.key = ShapeKey{e.text, e.typeface, key.style, key.weightClass, key.pixelSize};
  e.glyphs.assign(glyphs.begin(), glyphs.end());
  if (node.empty()) {
    index_.emplace(e.key, entries_.begin());
  } else {
    node.key() = e.key;
    node.mapped() = entries_.begin();
    index_.insert(std::move(node));
  }
  return e.glyphs;
}

}  // namespace ui::font
