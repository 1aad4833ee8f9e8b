/*
 * Checks bestMatch, which returns the index of the candidate MatchTraits closest to a request, or
 * nothing when the list is empty. Each named row isolates one rule of the order: width first
 * (normal, then nearest narrower, then nearest wider), then style, then weight, with ties going to
 * the earliest candidate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "font/font_match.h"

namespace {

using ui::FontStyle;
using ui::font::MatchTraits;

// Short aliases keep each table row on one line.
constexpr auto R = FontStyle::Regular;
constexpr auto I = FontStyle::Italic;

struct MatchCase {
  const char* name;
  std::vector<MatchTraits> candidates;
  // Rows that omit the width leave it at MatchTraits' default, the same in candidates and request.
  MatchTraits request;
  int want;  // index, -1 for none
};

TEST(BestMatch, FollowsTheCssWidthStyleAndWeightRules) {
  // Example: a request for 400 among 300, 500 and 600 takes 500 (index 1). Among only 300 and 600
  // it takes the lighter 300 (index 0), because 600 is heavier than 500.
  const MatchCase cases[] = {
      {"no candidates", {}, {R, 400, 100}, -1},
      {"exact weight", {{R, 300}, {R, 400}, {R, 600}}, {R, 400}, 1},
      {"400 takes 500 before lighter", {{R, 300}, {R, 500}, {R, 600}}, {R, 400}, 1},
      {"400 takes lighter before heavier than 500", {{R, 300}, {R, 600}}, {R, 400}, 0},
      {"400 takes heavier when nothing is lighter", {{R, 700}, {R, 600}}, {R, 400}, 1},
      {"500 takes lighter before 600", {{R, 400}, {R, 600}}, {R, 500}, 0},
      {"450 takes 500 first", {{R, 400}, {R, 500}}, {R, 450}, 1},
      {"300 takes the nearest lighter", {{R, 100}, {R, 200}, {R, 400}}, {R, 300}, 1},
      {"300 takes heavier when nothing is lighter", {{R, 600}, {R, 400}}, {R, 300}, 1},
      {"700 takes the nearest heavier", {{R, 600}, {R, 900}, {R, 800}}, {R, 700}, 2},
      {"700 takes lighter when nothing is heavier", {{R, 400}, {R, 600}}, {R, 700}, 1},
      {"style before weight", {{R, 400}, {I, 700}}, {I, 400}, 1},
      {"the other style when the requested is missing", {{R, 700}, {R, 400}}, {I, 400}, 1},
      {"first of equals wins", {{R, 400}, {R, 400}}, {R, 400}, 0},
      {"normal width first", {{R, 400, 75}, {R, 400, 100}}, {R, 400, 100}, 1},
      {"then the nearest narrower", {{R, 400, 125}, {R, 400, 75}, {R, 400, 87}}, {R, 400, 100}, 2},
      {"then the nearest wider", {{R, 400, 150}, {R, 400, 125}}, {R, 400, 100}, 1},
      {"width before style", {{I, 400, 100}, {R, 400, 75}}, {R, 400, 75}, 1},
  };
  for (const auto& c : cases) {
    auto got = ui::font::bestMatch(c.candidates, c.request);
    // The optional index is mapped to -1 when empty, so one comparison covers both outcomes and
    // the row name labels a failure.
    EXPECT_EQ(got ? int(*got) : -1, c.want) << c.name;
  }
}

}  // namespace
