#include "text/wrap.h"

namespace ui::text {

bool needsGraphemes(const WrapInput& in) {
  if (in.policy == WrapPolicy::Graphemes) return true;
  if (in.policy == WrapPolicy::Words) return false;
  std::uint32_t from = 0;
  for (std::uint32_t o : in.opportunities) {
    if (!fits(in.prefix[o] - in.prefix[from], in.maxWidth)) return true;
    from = o;
  }
  return false;
}

void wrap(const WrapInput& in, std::vector<LineSpan>& out) {
  const auto n = std::uint32_t(in.prefix.size() - 1);
  if (n == 0) {
    out.push_back({0, 0, 0});
    return;
  }
  auto width = [&](std::uint32_t a, std::uint32_t b) { return in.prefix[b] - in.prefix[a]; };
  std::size_t oi = 0, gi = 0;
  std::uint32_t start = 0;
  while (start < n) {
    while (oi < in.opportunities.size() && in.opportunities[oi] <= start) ++oi;
    while (gi < in.graphemes.size() && in.graphemes[gi] <= start) ++gi;
    // Both lists end at n, so an opportunity after `start` always remains.
    const std::uint32_t firstOpportunity = oi < in.opportunities.size() ? in.opportunities[oi] : n;

    std::uint32_t end = start;
    if (in.policy != WrapPolicy::Graphemes) {
      // Advances are never negative, so the last fitting candidate precedes the first that fails.
      for (std::size_t j = oi; j < in.opportunities.size(); ++j) {
        if (!fits(width(start, in.opportunities[j]), in.maxWidth)) break;
        end = in.opportunities[j];
      }
    }
    if (end == start) {
      if (in.policy == WrapPolicy::Words || gi >= in.graphemes.size()) {
        end = firstOpportunity;  // never split, or nothing to split by: the word overflows
      } else {
        const std::uint32_t limit = in.policy == WrapPolicy::Graphemes ? n : firstOpportunity;
        end = in.graphemes[gi];  // one cluster stands alone even when it is too wide
        for (std::size_t j = gi + 1; j < in.graphemes.size() && in.graphemes[j] <= limit; ++j) {
          if (!fits(width(start, in.graphemes[j]), in.maxWidth)) break;
          end = in.graphemes[j];
        }
      }
    }
    out.push_back({start, end, width(start, end)});
    start = end;
  }
}

}  // namespace ui::text
