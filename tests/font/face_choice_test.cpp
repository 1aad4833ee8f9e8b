/*
 * Checks which face a Shaper picks for a character and a FontRequest, and how family lists are
 * split and keyed. A parameterised suite runs one table of typeface, style and weight rows through
 * faceFor on a Shaper built either from builtinOnly() or from the built-in collection with
 * installed fonts allowed. For each row it compares builtinNumber of the chosen face with the
 * expected number. Further tests cover the last-resort face, a CJK ideograph with no font that
 * maps it, a default-constructed Shaper, and splitFamilies and familyKey.
 */
#include <gtest/gtest.h>

#include "font/font_map.h"
#include "support/builtin_faces.h"
#include "ui/shaper.h"

namespace {

using ui::FontStyle;
using ui::FontWeight;
using test_support::builtinNumber;
using test_support::builtinOnly;

// One table row: the request's family list, style and raw weight, and the builtinNumber the chosen
// face must have.
struct ChoiceCase {
  const char* typeface;
  FontStyle style;
  int weight;
  int wantFace;
};

// Installed fonts never change the choice for characters the built-in faces map.
class FaceChoice : public testing::TestWithParam<bool> {};

TEST_P(FaceChoice, RequestsPickTheBuiltinFaceThatTheMatchingRulesGive) {
  const bool installed = GetParam();
  // Every expected face is built-in, so both instances must agree for 'a'. The parameter only
  // decides whether installed fonts are allowed at all.
  ui::Shaper shaper = installed ? ui::Shaper(withCollection(ui::builtinCollection())) : ui::Shaper(builtinOnly());
  // In the last row the first family is unknown and the second is quoted, so the quotes are
  // stripped and the next listed family gives face 11.
  const ChoiceCase cases[] = {
      {"", FontStyle::Regular, 300, 1},   // the greeting: no lighter face than 400
      {"", FontStyle::Regular, 400, 1},   // the button
      {"", FontStyle::Regular, 700, 3},   // heavier than 500: the nearest lighter, 600
      {"", FontStyle::Regular, 600, 3},
      {"", FontStyle::Regular, 500, 1},   // 400..500 finds nothing up to 500, so the lighter 400
      {"", FontStyle::Regular, 900, 3},
      {"", FontStyle::Regular, 100, 1},
      {"", FontStyle::Italic, 300, 2},
      {"", FontStyle::Italic, 400, 2},
      {"", FontStyle::Italic, 700, 4},
      // Weights that are none of the nine count as 400.
      {"", FontStyle::Regular, 0, 1},
      {"", FontStyle::Regular, 650, 1},
      {"", FontStyle::Regular, 1000, 1},
      {"", FontStyle::Italic, -1, 2},
      // Named families, compared ignoring case, spaces and tabs.
      {"Go Medium", FontStyle::Regular, 400, 5},
      {"go\tmedium", FontStyle::Italic, 400, 6},
      {"Go Mono", FontStyle::Regular, 400, 7},
      {"GOMONO", FontStyle::Regular, 700, 8},
      {"Go Mono", FontStyle::Italic, 600, 9},
      {"Go Mono", FontStyle::Italic, 300, 10},
      {"Go Smallcaps", FontStyle::Italic, 400, 12},
      {"No Such Family, 'Go Smallcaps'", FontStyle::Regular, 400, 11},
  };
  for (const auto& c : cases) {
    // One test loops over every row, so the trace names the failing request.
    SCOPED_TRACE(std::string("typeface '") + c.typeface + "' style " + std::to_string(int(c.style)) +
                 " weight " + std::to_string(c.weight));
    // The cast lets weights outside the named values, such as 0, 650 or -1, reach face choice,
    // where the table expects them to count as 400.
    ui::FontRequest r{c.typeface, c.style, static_cast<FontWeight>(c.weight)};
    EXPECT_EQ(builtinNumber(shaper.faceFor(U'a', r)), c.wantFace);
  }
}

// The name generator gives the two instances readable suffixes instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(InstalledFonts, FaceChoice, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Enabled" : "Disabled"; });

TEST(FaceChoice, LastResortIsTheRegularFace) {
  ui::Shaper shaper(builtinOnly());
  EXPECT_EQ(builtinNumber(shaper.lastResort()), 1);
}

TEST(FaceChoice, CjkIdeographWithoutInstalledFontsIsTheRegularFacesMissingGlyph) {
  ui::Shaper shaper(builtinOnly());
  // Compared by address: with no installed fonts nothing maps the ideograph, so faceFor returns
  // the last-resort object itself.
  EXPECT_EQ(&shaper.faceFor(U'中', {}), &shaper.lastResort());
  auto glyphs = shaper.shape("中", {}, 32);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].font, &shaper.lastResort());
  EXPECT_EQ(glyphs[0].glyph, 0u);  // the missing-glyph box
  // The box still moves the pen, so an unmapped character keeps its place in the line.
  EXPECT_GT(glyphs[0].advance64, 0);
}

TEST(FaceChoice, DefaultShaperWithoutACollectionStillHasALastResort) {
  ui::Shaper shaper;
  EXPECT_EQ(builtinNumber(shaper.lastResort()), 1);
}

TEST(FamilyNames, SplitAndKey) {
  // Commas split the list. Surrounding whitespace and double or single quotes are trimmed, and
  // empty items from ",," and the trailing comma are dropped.
  EXPECT_EQ(ui::font::splitFamilies(" Go Mono ,, \"Go\",'x y'\t,"),
            (std::vector<std::string>{"Go Mono", "Go", "x y"}));
  EXPECT_TRUE(ui::font::splitFamilies("").empty());
  // The key is lower case with spaces and tabs removed, which is why "go\tmedium" and "GOMONO"
  // match named families in the table above.
  EXPECT_EQ(ui::font::familyKey("Go \tSmall Caps"), "gosmallcaps");
}

}  // namespace
