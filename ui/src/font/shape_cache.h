#pragma once
// Recently shaped text, keyed by text, request and pixel size, least recently used dropped first.
// A hit allocates nothing, and once the cache is full neither does a miss (as long as the new
// text and its glyphs fit in the storage of the entry they replace): the least recently used
// entry is taken over, its strings, glyph storage, list node and index node included.
#include <cstddef>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/shaper.h"

namespace ui::font {

struct ShapeKey {
  std::string_view text;
  std::string_view typeface;
  FontStyle style = FontStyle::Regular;
  int weightClass = 400;
  int pixelSize = 0;
  bool operator==(const ShapeKey&) const = default;
};

class ShapeCache {
 public:
  explicit ShapeCache(std::size_t capacity) : capacity_(capacity) {}

  // The cached glyphs, or nullptr; a hit becomes the most recently used entry.
  const std::vector<ShapedGlyph>* find(const ShapeKey& key);

  // Stores a copy of `glyphs` under `key`, taking over the least recently used entry when full.
  const std::vector<ShapedGlyph>& insert(const ShapeKey& key, std::span<const ShapedGlyph> glyphs);

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text, typeface;
    ShapeKey key;  // views into text and typeface above
    std::vector<ShapedGlyph> glyphs;
  };
  struct Hash {
    std::size_t operator()(const ShapeKey& k) const;
  };
  using Index = std::unordered_map<ShapeKey, std::list<Entry>::iterator, Hash>;

  // Fills the front entry from `key` and `glyphs` and files it in the index through `node`.
  const std::vector<ShapedGlyph>& fill(const ShapeKey& key, std::span<const ShapedGlyph> glyphs,
                                       Index::node_type node);

  std::size_t capacity_;
  std::list<Entry> entries_;  // most recently used first; nodes never move, so keys stay valid
  Index index_;
};

}  // namespace ui::font
