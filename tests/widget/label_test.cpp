/*
 * Checks the h1 label style's theme-derived settings and what a label's layout records: the same
 * ops text::layout records for the same settings, followed by an InputAreaOp with Role::Label and
 * a SemanticLabelOp carrying the whole text. The last test shows that a style with no shaper
 * records no glyph runs and reports the minimum constraint as its size.
 */
#include "ui/label.h"

#include <gtest/gtest.h>

#include <variant>

#include "text/text_layout.h"

namespace ui {
namespace {

TEST(LabelH1, TakesEverySettingFromTheTheme) {
  // A default-constructed Theme, not newTheme(), so each expected value below is a Theme member
  // default.
  Theme th;
  th.shaper = std::make_shared<Shaper>(withCollection(builtinCollection()));
  LabelStyle l = h1(th, "hello");
  EXPECT_EQ(l.text, "hello");
  EXPECT_EQ(l.face, "");
  EXPECT_EQ(l.style, FontStyle::Regular);
  EXPECT_EQ(l.weight, FontWeight::Light);
  EXPECT_EQ(l.color, (Color{0, 0, 0, 255}));
  EXPECT_EQ(l.selectionColor, (Color{63, 81, 181, 96}));
  EXPECT_EQ(l.alignment, Alignment::Start);
  EXPECT_EQ(l.maxLines, 0);
  EXPECT_EQ(l.wrapPolicy, WrapPolicy::Default);
  EXPECT_EQ(l.truncator, "");
  EXPECT_EQ(l.textSize, 96.0f);
  EXPECT_EQ(l.lineHeight, 0.0f);
  EXPECT_EQ(l.lineHeightScale, 0.0f);
  EXPECT_EQ(l.shaper, th.shaper.get());
}

TEST(LabelH1, ScalesAndDerivesFromWhateverTheThemeHolds) {
  struct Case { float themeSize; Color contrastBg; float size; std::uint8_t selectionAlpha; };
  const Case cases[] = {
      {16, {63, 81, 181, 255}, 96, 96},
      {10, {1, 2, 3, 200}, 60, 75},    // 200 × 96 / 255 = 75.3, rounded down
      {0.1f, {1, 2, 3, 0}, (0.1f * 96.0f) * 0.0625f, 0},
  };
  for (const Case& c : cases) {
    Theme th;
    th.textSize = c.themeSize;
    th.palette.contrastBg = c.contrastBg;
    th.palette.fg = {9, 8, 7, 6};
    th.face = "Some Family";
    LabelStyle l = h1(th, "");
    EXPECT_EQ(l.textSize, c.size);
    EXPECT_EQ(l.selectionColor, (Color{c.contrastBg.r, c.contrastBg.g, c.contrastBg.b, c.selectionAlpha}));
    EXPECT_EQ(l.color, th.palette.fg);
    EXPECT_EQ(l.face, "Some Family");
    // No shaper was set on this Theme, so the style's shaper is null.
    EXPECT_EQ(l.shaper, nullptr);
  }
}

TEST(Label, GreetingPaintsDarkRedCentredLinesAndReportsTheClientSize) {
  Theme th;
  th.shaper = std::make_shared<Shaper>(withCollection(builtinCollection()));
  LabelStyle l = h1(th, "vurel gets an UI?\nFrame 0");
  l.color = {127, 0, 0, 255};
  l.alignment = Alignment::Middle;
  OpList ops;
  Context gtx;
  gtx.constraints = {{800, 600}, {800, 600}};
  gtx.ops = &ops;
  Dimensions d = l.layout(gtx);
  EXPECT_EQ(d.size, (Size{800, 600}));
  // The size fills the tight 800×600 constraints, and the baseline is counted from the bottom of
  // that area.
  EXPECT_EQ(d.baseline, 600 - 91);

  // The label draws exactly what the text layout draws for the same settings.
  OpList direct;
  // A copy of the Context with its own OpList, so the direct text layout sees the same
  // constraints.
  Context dgtx = gtx;
  dgtx.ops = &direct;
  text::Params p;
  p.text = l.text;
  p.font = {"", FontStyle::Regular, FontWeight::Light};
  p.textSize = 96;
  p.color = {127, 0, 0, 255};
  p.alignment = Alignment::Middle;
  p.shaper = th.shaper.get();
  text::layout(dgtx, p);
  // ...and then describes its whole area with its whole text.
  ASSERT_EQ(ops.ops().size(), direct.ops().size() + 2);
  auto* area = std::get_if<InputAreaOp>(&ops.ops()[direct.ops().size()]);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->role, Role::Label);
  EXPECT_EQ(area->area, (Rect{{0, 0}, {800, 600}}));
  auto* label = std::get_if<SemanticLabelOp>(&ops.ops().back());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(ops.text(*label), l.text);
  int runs = 0;
  // Ops line up index by index: glyph runs must sit at the same positions and carry the same glyph
  // x64 and y values.
  for (std::size_t i = 0; i < direct.ops().size(); ++i) {
    auto* a = std::get_if<GlyphRunOp>(&ops.ops()[i]);
    auto* b = std::get_if<GlyphRunOp>(&direct.ops()[i]);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    ++runs;
    EXPECT_EQ(a->color, (Color{127, 0, 0, 255}));
    EXPECT_EQ(a->pixelSize, 96);
    ASSERT_EQ(a->count, b->count);
    for (std::uint32_t g = 0; g < a->count; ++g) {
      EXPECT_EQ(ops.glyphs(*a)[g].x64, direct.glyphs(*b)[g].x64);
      EXPECT_EQ(ops.glyphs(*a)[g].y, direct.glyphs(*b)[g].y);
    }
  }
  // One glyph run per line of the two-line greeting.
  EXPECT_EQ(runs, 2);
}

TEST(Label, WithoutAShaperRecordsNoGlyphs) {
  LabelStyle l;
  l.text = "x";
  l.textSize = 16;
  OpList ops;
  Context gtx;
  gtx.constraints = {{10, 20}, {30, 40}};
  gtx.ops = &ops;
  // With no glyphs the size is the minimum constraint, 10×20, not the maximum.
  EXPECT_EQ(l.layout(gtx).size, (Size{10, 20}));
  for (const Op& op : ops.ops()) EXPECT_FALSE(std::holds_alternative<GlyphRunOp>(op));
}

}  // namespace
}  // namespace ui
