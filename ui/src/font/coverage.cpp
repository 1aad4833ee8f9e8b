/*
 * Answers membership by binary search: the first range starting after c is found, and only the
 * range before it can hold c.
 */
#include "font/coverage.h"

#include <algorithm>
#include <iterator>

namespace ui::font {

bool Coverage::contains(char32_t c) const {
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                             [](char32_t v, const Range& range) { return v < range.first; });
  return it != ranges_.begin() && c <= std::prev(it)->second;
}

}  // namespace ui::font
