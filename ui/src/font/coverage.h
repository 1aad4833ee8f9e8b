#pragma once
// The characters that a font maps, as sorted, disjoint, inclusive ranges: compact for fonts with
// large repertoires and looked up by binary search, without touching the font itself.
#include <span>
#include <utility>
#include <vector>

namespace ui::font {

class Coverage {
 public:
  using Range = std::pair<char32_t, char32_t>;

  // Adds `c`; characters come in ascending order.
  void add(char32_t c) { add(c, c); }
  // Adds the characters `first` to `last`; ranges come in ascending order.
  void add(char32_t first, char32_t last) {
    if (!ranges_.empty() && ranges_.back().second + 1 == first) {
      ranges_.back().second = last;
    } else {
      ranges_.emplace_back(first, last);
    }
  }

  bool contains(char32_t c) const;

  std::span<const Range> ranges() const { return ranges_; }

 private:
  std::vector<Range> ranges_;
};

}  // namespace ui::font
