#pragma once
// Breaking one paragraph into lines, given its advances and where it may break. Pure arithmetic,
// so that the rules can be tested without fonts.
#include <cstdint>
#include <span>
#include <vector>

#include "text/fixed.h"
#include "ui/text.h"

namespace ui::text {

// Bytes [start, end) of the paragraph and their advance width, trailing spaces included.
struct LineSpan {
  std::uint32_t start = 0, end = 0;
  Fixed width = 0;
  bool operator==(const LineSpan&) const = default;
};

struct WrapInput {
  // prefix[i]: the advance of everything before byte i; prefix.size() == paragraph bytes + 1.
  std::span<const Fixed> prefix;
  // Line break opportunities and grapheme cluster ends, ascending, each ending at the last byte.
  std::span<const std::uint32_t> opportunities;
  std::span<const std::uint32_t> graphemes;
  int maxWidth = 0;  // whole pixels
  WrapPolicy policy = WrapPolicy::Default;
};

// Whether a candidate of `width` fits: its width rounded up to a whole pixel is at most maxWidth.
constexpr bool fits(Fixed width, int maxWidth) { return ceilPx(width) <= maxWidth; }

// Whether any stretch between two opportunities is too wide on its own, that is whether the
// grapheme boundaries will be needed.
bool needsGraphemes(const WrapInput& in);

// Appends the paragraph's lines to `out`: each ends at the last opportunity whose candidate fits;
// a word too wide for an empty line is split between grapheme clusters, as many as fit and at
// least one. An empty paragraph is one empty line.
void wrap(const WrapInput& in, std::vector<LineSpan>& out);

}  // namespace ui::text
