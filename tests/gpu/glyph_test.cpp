// Glyph runs: placement from the recorded positions, coverage in linear light, and the atlas
// that keeps rasterised glyphs from one frame to the next.
#include <gtest/gtest.h>

#include <vector>

#include "fake_font.h"
#include "render_fixture.h"
#include "ui/shaper.h"

namespace ui::test {
namespace {

constexpr Color kDarkRed{127, 0, 0, 255};

using GlyphTest = RenderTest;

// Pixels that are not white, as a bounding box.
Rect inkBox(const Image& img) {
  Rect box{{img.w, img.h}, {0, 0}};
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (img.at(x, y) == kWhite) continue;
      box.min = {std::min(box.min.x, x), std::min(box.min.y, y)};
      box.max = {std::max(box.max.x, x + 1), std::max(box.max.y, y + 1)};
    }
  }
  return box;
}

TEST_F(GlyphTest, GlyphLandsWhereItsPositionAndBitmapSay) {
  FakeFont font({{7, {6, 9, 2, 7}}});  // 6x9 box, 2 px right of the pen, 7 px above the baseline
  OpList ops;
  ops.add(OffsetOp{{10, 4}});
  GlyphPosition g{7, 5 * 64, 20};  // pen at x 15, baseline y 24 in the target
  ops.addGlyphs(&font, 16, kDarkRed, std::span(&g, 1));
  Image img = render(ops, {40, 40});
  EXPECT_EQ(inkBox(img), (Rect{{17, 17}, {23, 26}}));
  EXPECT_EQ(img.at(17, 17), kDarkRed);
  EXPECT_EQ(img.at(22, 25), kDarkRed);
}

// A glyph's coverage is blended like any other edge: half coverage of black over white is 188.
TEST_F(GlyphTest, PartialCoverageBlendsInLinearLight) {
  FakeFont font({{1, {4, 4, 0, 4, 128}}});
  OpList ops;
  GlyphPosition g{1, 4 * 64, 8};
  ops.addGlyphs(&font, 16, kBlack, std::span(&g, 1));
  Image img = render(ops, {12, 12});
  EXPECT_TRUE(near(img.at(5, 5), over({0, 0, 0, 128}, kWhite)));
  EXPECT_TRUE(near(img.at(5, 5), {188, 188, 188, 255}));
}

struct SubpixelCase {
  std::int32_t x64;
  int wholeX;      // pen's pixel after quantising
  int subpixel64;  // what the font is asked to shift by
};

class GlyphSubpixelTest : public RenderTest, public ::testing::WithParamInterface<SubpixelCase> {};

// Pen positions are quantised to quarter pixels; the font draws the fraction, the renderer the
// whole pixels.
TEST_P(GlyphSubpixelTest, PenFractionGoesToTheFontInQuarters) {
  const SubpixelCase& c = GetParam();
  FakeFont font({{1, {4, 4, 0, 4, 255}}});
  OpList ops;
  GlyphPosition g{1, c.x64, 8};
  ops.addGlyphs(&font, 16, kBlack, std::span(&g, 1));
  Image img = render(ops, {16, 12});
  Rect box = inkBox(img);
  EXPECT_EQ(box.min.x, c.wholeX);
  EXPECT_EQ(box.width(), c.subpixel64 ? 5 : 4);
  if (c.subpixel64) {
    // The first column is covered by (64 - shift) / 64.
    double cover = (64 - c.subpixel64) / 64.0;
    EXPECT_NEAR(toLinear(img.at(c.wholeX, 6).r), 1 - cover, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Quarters, GlyphSubpixelTest,
                         ::testing::Values(SubpixelCase{3 * 64, 3, 0}, SubpixelCase{3 * 64 + 7, 3, 0},
                                           SubpixelCase{3 * 64 + 9, 3, 16}, SubpixelCase{3 * 64 + 32, 3, 32},
                                           SubpixelCase{3 * 64 + 50, 3, 48}, SubpixelCase{3 * 64 + 60, 4, 0},
                                           SubpixelCase{5 * 64 - 32, 4, 32}));

TEST_F(GlyphTest, SteadyFrameUploadsNothingAndDrawsOnce) {
  FakeFont font;
  std::vector<GlyphPosition> glyphs;
  for (std::uint32_t i = 0; i < 12; ++i) glyphs.push_back({i % 4, std::int32_t(i * 10 * 64 + 16 * (i % 3)), 20});
  OpList ops;
  ops.add(FillRRectOp{{{0, 30}, {120, 40}}, 4, {63, 81, 181, 255}});
  ops.addGlyphs(&font, 16, kDarkRed, glyphs);

  Image first = render(ops, {128, 48});
  EXPECT_GT(renderer->lastFrame().glyphUploads, 0u);
  const int rasterised = font.calls;
  Image second = render(ops, {128, 48});
  EXPECT_EQ(renderer->lastFrame().glyphUploads, 0u);
  EXPECT_EQ(font.calls, rasterised);
  EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
  EXPECT_EQ(first.rgba, second.rgba);
}

TEST_F(GlyphTest, RunsOfSeveralFontsAndColoursKeepTheirOwn) {
  FakeFont a({{1, {4, 4, 0, 4}}}), b({{1, {2, 2, 0, 2}}});
  OpList ops;
  GlyphPosition g1{1, 2 * 64, 6}, g2{1, 10 * 64, 6};
  ops.addGlyphs(&a, 16, kBlack, std::span(&g1, 1));
  ops.addGlyphs(&b, 16, kDarkRed, std::span(&g2, 1));
  ops.addGlyphs(&b, 24, kBlack, std::span(&g1, 1));  // same glyph id at another size: another entry
  Image img = render(ops, {16, 8});
  EXPECT_EQ(img.at(2, 2), kBlack);
  EXPECT_EQ(img.at(10, 4), kDarkRed);
  EXPECT_EQ(img.at(10, 3), kWhite);
  EXPECT_EQ(renderer->lastFrame().glyphUploads, 3u);
}

TEST_F(GlyphTest, GlyphsAreClippedLikeEverythingElse) {
  FakeFont font({{1, {10, 10, 0, 10}}});
  OpList ops;
  ops.add(ClipRectOp{{{0, 0}, {15, 40}}});
  std::vector<GlyphPosition> glyphs{{1, 0, 10}, {1, 10 * 64, 10}, {1, 30 * 64, 10}};
  ops.addGlyphs(&font, 16, kBlack, glyphs);
  Image img = render(ops, {40, 12});
  EXPECT_EQ(inkBox(img), (Rect{{0, 0}, {15, 10}}));
}

// Many distinct large glyphs overflow even the largest atlas: the renderer draws what it has,
// empties the atlas and goes on, and every glyph still shows.
TEST_F(GlyphTest, FullAtlasIsEmptiedMidFrameAndEveryGlyphStillShows) {
  // 40 glyphs of 300 px: more than a 2048 x 2048 atlas holds (36).
  constexpr int kCols = 8, kRows = 5, kSize = 300;
  std::map<std::uint32_t, BoxGlyph> boxes;
  for (std::uint32_t i = 0; i < kCols * kRows; ++i) boxes[i] = {kSize - 2, kSize - 2, 1, kSize - 1};
  FakeFont font(std::move(boxes));
  std::vector<GlyphPosition> glyphs;
  for (std::uint32_t i = 0; i < kCols * kRows; ++i) {
    glyphs.push_back({i, std::int32_t(i % kCols) * kSize * 64, std::int32_t(i / kCols + 1) * kSize});
  }
  OpList ops;
  ops.addGlyphs(&font, kSize, kBlack, glyphs);
  Image img = render(ops, {kCols * kSize, kRows * kSize});
  EXPECT_GE(renderer->lastFrame().atlasFlushes, 1);
  EXPECT_GE(renderer->lastFrame().drawCalls, 2);
  for (int i = 0; i < kCols * kRows; ++i) {
    int x = i % kCols * kSize, y = i / kCols * kSize;
    EXPECT_EQ(img.at(x + kSize / 2, y + kSize / 2), kBlack) << "glyph " << i;
    EXPECT_EQ(img.at(x, y), kWhite) << "glyph " << i;  // the 1 px gap around each box
  }
  // The next frame works from the atlas as the flush left it.
  Image again = render(ops, {kCols * kSize, kRows * kSize});
  EXPECT_EQ(again.rgba, img.rgba);
}

TEST_F(GlyphTest, DegenerateRunsAreSkipped) {
  FakeFont font;
  OpList ops;
  GlyphPosition g{1, 2 * 64, 12};
  ops.addGlyphs(nullptr, 16, kBlack, std::span(&g, 1));
  ops.addGlyphs(&font, 0, kBlack, std::span(&g, 1));
  ops.addGlyphs(&font, -3, kBlack, std::span(&g, 1));
  ops.addGlyphs(&font, 16, {0, 0, 0, 0}, std::span(&g, 1));
  GlyphPosition far{1, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
  ops.addGlyphs(&font, 16, kBlack, std::span(&far, 1));
  Image img = render(ops, {16, 16});
  EXPECT_EQ(inkBox(img), (Rect{{16, 16}, {0, 0}}));
  EXPECT_EQ(font.calls, 0);  // the far glyph is dropped before it is rasterised
}

// The real regular face through the real shaper: the glyphs of a word land on its baseline,
// in the label's colour, with anti-aliased edges.
TEST_F(GlyphTest, BuiltinFaceDrawsShapedText) {
  auto faces = builtinCollection();
  if (faces.empty()) GTEST_SKIP() << "no built-in faces yet";
  ShaperConfig config;
  config.noInstalledFonts = true;
  config.collection.assign(faces.begin(), faces.end());
  Shaper shaper(std::move(config));
  const int px = 48;
  std::vector<GlyphPosition> glyphs;
  std::int32_t pen = 8 * 64;
  for (const ShapedGlyph& s : shaper.shape("Hello", {}, px)) {
    ASSERT_EQ(s.font, faces[0].font.get());
    glyphs.push_back({s.glyph, pen + s.xOffset64, 60});
    pen += s.advance64;
  }
  ASSERT_EQ(glyphs.size(), 5u);
  OpList ops;
  ops.addGlyphs(faces[0].font.get(), px, kDarkRed, glyphs);
  Image img = render(ops, {160, 80});
  Rect box = inkBox(img);
  // Nothing of "Hello" hangs below the baseline but the round letters' overshoot.
  EXPECT_GE(box.max.y, 60);
  EXPECT_LE(box.max.y, 61);
  EXPECT_NEAR(box.min.y, 60 - 0.72 * px, 4);  // cap height of a sans face
  EXPECT_NEAR(box.min.x, 8 + 4, 4);
  EXPECT_NEAR(box.max.x, pen / 64, 6);
  int solid = 0, partial = 0;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      Color c = img.at(x, y);
      solid += c == kDarkRed;
      partial += c != kDarkRed && c != kWhite;
    }
  }
  EXPECT_GT(solid, 200);
  EXPECT_GT(partial, 50);
}

}  // namespace
}  // namespace ui::test
