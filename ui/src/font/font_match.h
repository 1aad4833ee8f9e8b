#pragma once
// Picking the best face of one family for a requested width, style and weight, by the CSS Fonts
// font-matching rules. Candidates keep their order: among equals the first one wins.
#include <cstddef>
#include <optional>
#include <span>

#include "ui/font.h"

namespace ui::font {

constexpr int normalWidth = 100;  // the CSS font-stretch percentage of a normal-width face

struct MatchTraits {
  FontStyle style = FontStyle::Regular;
  int weightClass = 400;
  int width = normalWidth;
};

// The index of the best candidate, or nothing when there are none.
std::optional<std::size_t> bestMatch(std::span<const MatchTraits> candidates, const MatchTraits& request);

}  // namespace ui::font
