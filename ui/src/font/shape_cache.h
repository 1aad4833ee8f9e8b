#pragma once
// Recently shaped text, keyed by text, request and pixel size, least recently used dropped first.
// A hit allocates nothing.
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

  // Stores a copy of `glyphs` under `key`, dropping the least recently used entry when full.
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

  std::size_t capacity_;
  std::list<Entry> entries_;  // most recently used first; nodes never move, so keys stay valid
  std::unordered_map<ShapeKey, std::list<Entry>::iterator, Hash> index_;
};

}  // namespace ui::font
