/*
 * Chooses one candidate in three narrowing passes: the width first, then the style among faces of
 * that width, then the weight among faces of that width and style. The first candidate with all
 * three chosen traits wins.
 */
#include "font/font_match.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui::font {

namespace {

// The value among `values` nearest to `want` within [lo, hi], or nothing.
std::optional<int> nearestIn(const std::vector<int>& values, int want, int lo, int hi) {
  // Values outside [lo, hi] are skipped, so an empty or out-of-range list gives nothing.
  std::optional<int> best;
  for (int v : values) {
    if (v < lo || v > hi) continue;
    if (!best || std::abs(v - want) < std::abs(*best - want)) best = v;
  }
  return best;
}

// below and above keep want itself out of the one-sided searches; lowest and highest leave the far
// end open.
constexpr int below(int v) { return v - 1; }
constexpr int above(int v) { return v + 1; }
constexpr int lowest = -1'000'000, highest = 1'000'000;

int chooseWidth(const std::vector<int>& widths, int want) {
  if (std::ranges::find(widths, want) != widths.end()) return want;
  auto narrower = [&] { return nearestIn(widths, want, lowest, below(want)); };
  auto wider = [&] { return nearestIn(widths, want, above(want), highest); };
  // At or below normal width, narrower faces come first: want 100 among 75 and 125 gives 75. Above
  // normal, wider ones come first.
  if (want <= normalWidth) return narrower().or_else(wider).value();
  return wider().or_else(narrower).value();
}

int chooseWeight(const std::vector<int>& weights, int want) {
  if (std::ranges::find(weights, want) != weights.end()) return want;
  auto lighter = [&] { return nearestIn(weights, want, lowest, below(want)); };
  auto heavier = [&] { return nearestIn(weights, want, above(want), highest); };
  // From 400 to 500, heavier weights up to 500 come first, then lighter, then heavier: want 400
  // among 300 and 500 gives 500, and among 300 and 600 gives 300.
  if (want >= 400 && want <= 500) {
    if (auto upTo500 = nearestIn(weights, want, above(want), 500)) return *upTo500;
    return lighter().or_else(heavier).value();
  }
  if (want < 400) return lighter().or_else(heavier).value();
  return heavier().or_else(lighter).value();
}

}  // namespace

std::optional<std::size_t> bestMatch(std::span<const MatchTraits> candidates, const MatchTraits& request) {
  if (candidates.empty()) return std::nullopt;
  std::vector<int> values;

  for (const auto& c : candidates) values.push_back(c.width);
  const int width = chooseWidth(values, request.width);

  bool styleFound = false;
  for (const auto& c : candidates) styleFound |= c.width == width && c.style == request.style;
  // When that width has no face of the requested style, an Italic request falls back to Regular
  // and any other request to Italic.
  const FontStyle style = styleFound ? request.style
                                     : (request.style == FontStyle::Italic ? FontStyle::Regular : FontStyle::Italic);

  values.clear();
  for (const auto& c : candidates) {
    if (c.width == width && c.style == style) values.push_back(c.weightClass);
  }
  const int weight = chooseWeight(values, request.weightClass);

  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const auto& c = candidates[i];
    if (c.width == width && c.style == style && c.weightClass == weight) return i;
  }
  return std::nullopt;  // unreachable: every choice above comes from the candidates
}

}  // namespace ui::font
