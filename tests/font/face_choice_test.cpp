#include <gtest/gtest.h>

#include "font/font_map.h"
#include "ui/shaper.h"

namespace {

using ui::FontStyle;
using ui::FontWeight;

// Index (from 1) of `f` in the built-in collection, 0 when it is not one of them.
int builtinNumber(const ui::Font& f) {
  auto faces = ui::builtinCollection();
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].font.get() == &f) return int(i) + 1;
  }
  return 0;
}

ui::ShaperConfig builtinOnly() {
  ui::ShaperConfig config;
  config.noInstalledFonts = true;
  withCollection(ui::builtinCollection()).apply(config);
  return config;
}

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
  ui::Shaper shaper = installed ? ui::Shaper(withCollection(ui::builtinCollection())) : ui::Shaper(builtinOnly());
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
    SCOPED_TRACE(std::string("typeface '") + c.typeface + "' style " + std::to_string(int(c.style)) +
                 " weight " + std::to_string(c.weight));
    ui::FontRequest r{c.typeface, c.style, static_cast<FontWeight>(c.weight)};
    EXPECT_EQ(builtinNumber(shaper.faceFor(U'a', r)), c.wantFace);
  }
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, FaceChoice, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Enabled" : "Disabled"; });

// A family nobody has: its substitutes come before the program's own faces, so with installed
// fonts the configured substitute (an installed font) draws, without them the first own face.
TEST(FaceChoice, UnknownFamilyFallsToSubstitutesThenTheProgramsFaces) {
  const ui::FontRequest r{"No Such Family", FontStyle::Italic, FontWeight::Bold};
  ui::Shaper without(builtinOnly());
  EXPECT_EQ(builtinNumber(without.faceFor(U'a', r)), 1);
  ui::Shaper with(withCollection(ui::builtinCollection()));
  const ui::Font& f = with.faceFor(U'a', r);
  EXPECT_TRUE(f.hasChar(U'a'));
  EXPECT_NE(f.family().substr(0, 2), "Go") << f.family();
}

TEST(FaceChoice, LastResortIsTheRegularFace) {
  ui::Shaper shaper(builtinOnly());
  EXPECT_EQ(builtinNumber(shaper.lastResort()), 1);
}

TEST(FaceChoice, CjkIdeographComesFromAnInstalledFontThatMapsIt) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const ui::Font& f = shaper.faceFor(U'中', {});
  ASSERT_EQ(builtinNumber(f), 0) << "no installed CJK font: apt-get install fonts-wqy-microhei";
  EXPECT_TRUE(f.hasChar(U'中')) << f.family();
  // The same choice for every request: only installed fonts map it.
  EXPECT_EQ(&shaper.faceFor(U'中', {"Go Mono", FontStyle::Italic, FontWeight::Bold}), &f);
}

TEST(FaceChoice, CjkIdeographWithoutInstalledFontsIsTheRegularFacesMissingGlyph) {
  ui::Shaper shaper(builtinOnly());
  EXPECT_EQ(&shaper.faceFor(U'中', {}), &shaper.lastResort());
  auto glyphs = shaper.shape("中", {}, 32);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].font, &shaper.lastResort());
  EXPECT_EQ(glyphs[0].glyph, 0u);  // the missing-glyph box
  EXPECT_GT(glyphs[0].advance64, 0);
}

TEST(FaceChoice, DefaultShaperWithoutACollectionStillHasALastResort) {
  ui::Shaper shaper;
  EXPECT_EQ(builtinNumber(shaper.lastResort()), 1);
}

// Installed copies of built-in families never enter the map (fonts-go is installed system-wide).
TEST(FontMap, InstalledFontsOfABuiltinFamilyAreLeftOut) {
  const auto& installed = ui::font::installedFonts();
  std::size_t goFamilies = 0;
  for (const auto& f : installed.fonts()) {
    for (const auto& name : f.families) {
      if (name == "Go" || name == "Go Medium" || name == "Go Mono" || name == "Go Smallcaps") {
        ++goFamilies;
        break;
      }
    }
  }
  ui::font::FontMap withBuiltins(ui::builtinCollection(), [&] { return &installed; });
  ui::font::FontMap installedOnly({}, [&] { return &installed; });
  // Looked up only for a character that the program's faces do not map.
  auto plan = withBuiltins.plan("", ui::FontStyle::Regular, 400);
  withBuiltins.choose(U'A', plan);
  EXPECT_EQ(withBuiltins.installedCount(), 0u);
  withBuiltins.choose(U'\u4E2D', plan);
  auto any = installedOnly.plan("", ui::FontStyle::Regular, 400);
  installedOnly.choose(U'A', any);
  EXPECT_EQ(installedOnly.installedCount(), installed.fonts().size());
  EXPECT_EQ(withBuiltins.installedCount(), installed.fonts().size() - goFamilies);
}

TEST(FamilyNames, SplitAndKey) {
  EXPECT_EQ(ui::font::splitFamilies(" Go Mono ,, \"Go\",'x y'\t,"),
            (std::vector<std::string>{"Go Mono", "Go", "x y"}));
  EXPECT_TRUE(ui::font::splitFamilies("").empty());
  EXPECT_EQ(ui::font::familyKey("Go \tSmall Caps"), "gosmallcaps");
}

}  // namespace
