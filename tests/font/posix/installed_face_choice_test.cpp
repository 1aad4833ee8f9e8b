// Face choices that depend on the fonts installed system-wide (fontconfig): a substitute for an
// unknown family, a CJK font, and installed copies of the built-in families.
#include <gtest/gtest.h>

#include "font/font_map.h"
#include "font/installed_fonts.h"
#include "support/builtin_faces.h"
#include "ui/shaper.h"

namespace {

using ui::FontStyle;
using ui::FontWeight;
using test_support::builtinNumber;
using test_support::builtinOnly;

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

TEST(FaceChoice, CjkIdeographComesFromAnInstalledFontThatMapsIt) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const ui::Font& f = shaper.faceFor(U'中', {});
  ASSERT_EQ(builtinNumber(f), 0) << "no installed CJK font: apt-get install fonts-wqy-microhei";
  EXPECT_TRUE(f.hasChar(U'中')) << f.family();
  // The same choice for every request: only installed fonts map it.
  EXPECT_EQ(&shaper.faceFor(U'中', {"Go Mono", FontStyle::Italic, FontWeight::Bold}), &f);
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

}  // namespace
