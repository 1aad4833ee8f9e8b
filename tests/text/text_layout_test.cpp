// The label text layout with the built-in regular face's real metrics (ascent 1935, descent 432
// of 2048 units) and advances.
#include "text/text_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "text/fixed.h"

namespace ui::text {
namespace {

constexpr const char* kGreeting = "vurel gets an UI?\nFrame 0";
constexpr FontRequest kLight{"", FontStyle::Regular, FontWeight::Light};
constexpr Color kDarkRed{127, 0, 0, 255};

Shaper& shaper() {
  static Shaper s(withCollection(builtinCollection()));
  return s;
}

// The advance of `text` set in one run, as the shaper gives it.
Fixed widthOf(std::string_view text, int px = 96) {
  Fixed w = 0;
  for (const ShapedGlyph& g : shaper().shape(text, kLight, px)) w += g.advance64;
  return w;
}

int ceilWidth(std::string_view text, int px = 96) { return int(ceilPx(widthOf(text, px))); }

std::vector<std::uint32_t> glyphIds(std::string_view text, int px = 96) {
  std::vector<std::uint32_t> ids;
  for (const ShapedGlyph& g : shaper().shape(text, kLight, px)) ids.push_back(g.glyph);
  return ids;
}

struct PaintedLine {
  int baseline = 0;
  int pixelSize = 0;
  Color color;
  Fixed x = 0;  // the first glyph's pen position
  std::vector<std::uint32_t> glyphs;
};

struct Laid {
  Dimensions dims;
  std::vector<PaintedLine> lines;
  std::vector<Op> ops;
  RectF clip;
  std::string semanticLabel;
};

struct Area {
  Size min, max;
  float dpi = 96;
  Alignment alignment = Alignment::Middle;
  float textSize = 96;
};

Laid lay(std::string_view text, const Area& s) {
  OpList ops;
  Context gtx;
  gtx.constraints = {s.min, s.max};
  gtx.metric = metricForDpi(s.dpi);
  gtx.ops = &ops;
  Params p;
  p.text = text;
  p.font = kLight;
  p.textSize = s.textSize;
  p.color = kDarkRed;
  p.alignment = s.alignment;
  p.shaper = &shaper();
  Laid out;
  out.dims = layout(gtx, p);
  for (const Op& op : ops.ops()) {
    out.ops.push_back(op);
    if (auto* c = std::get_if<ClipRectOp>(&op)) out.clip = c->rect;
    if (auto* l = std::get_if<SemanticLabelOp>(&op)) out.semanticLabel = ops.text(*l);
    if (auto* r = std::get_if<GlyphRunOp>(&op)) {
      auto glyphs = ops.glyphs(*r);
      if (glyphs.empty()) continue;
      if (out.lines.empty() || out.lines.back().baseline != glyphs[0].y) {
        out.lines.push_back({glyphs[0].y, r->pixelSize, r->color, glyphs[0].x64, {}});
      }
      for (const GlyphPosition& g : glyphs) {
        EXPECT_EQ(g.y, out.lines.back().baseline);
        out.lines.back().glyphs.push_back(g.glyph);
      }
    }
  }
  return out;
}

Area exact(int w, int h, float dpi = 96) { return {{w, h}, {w, h}, dpi}; }

TEST(TextLayout, TypeSizeLineStepAndFirstBaselineFollowTheDpi) {
  struct Case { float dpi; Size client; int px, firstBaseline, step; };
  const Case cases[] = {
      {96, {800, 600}, 96, 91, 115},    // ascent 90.70 px
      {120, {1000, 750}, 120, 114, 144}, // ascent 113.38 px
      {144, {1200, 900}, 144, 137, 173}, // ascent 136.05 px
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    Laid l = lay(kGreeting, exact(c.client.w, c.client.h, c.dpi));
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].pixelSize, c.px);
    EXPECT_EQ(l.lines[0].baseline, c.firstBaseline);
    EXPECT_EQ(l.lines[1].baseline, c.firstBaseline + c.step);
    EXPECT_EQ(l.dims.size, c.client);
    EXPECT_EQ(l.dims.baseline, c.client.h - c.firstBaseline);
  }
}

TEST(TextLayout, GreetingAtTheInitialSizeIsTwoCentredLines) {
  Laid l = lay(kGreeting, exact(800, 600));
  ASSERT_EQ(l.lines.size(), 2u);
  const std::string_view texts[] = {"vurel gets an UI?", "Frame 0"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(l.lines[i].glyphs, glyphIds(texts[i]));
    EXPECT_EQ(l.lines[i].x, (800 * kOne - widthOf(texts[i])) / 2) << texts[i];
    EXPECT_EQ(l.lines[i].color, kDarkRed);
  }
  // "a little over nine tenths of the client width"
  EXPECT_GT(widthOf(texts[0]), 0.9 * 800 * kOne);
  EXPECT_LT(widthOf(texts[0]), 0.95 * 800 * kOne);
}

// The painting alone: the widget showing the text describes its own area.
TEST(TextLayout, RecordsAClippedPaintingAndNothingElse) {
  Laid l = lay(kGreeting, exact(800, 600));
  ASSERT_EQ(l.ops.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<ClipRectOp>(l.ops[0]));
  EXPECT_TRUE(std::holds_alternative<GlyphRunOp>(l.ops[1]));
  EXPECT_TRUE(std::holds_alternative<GlyphRunOp>(l.ops[2]));
  EXPECT_TRUE(std::holds_alternative<PopOp>(l.ops[3]));
  // The clip is the area widened by the outlines' overhang, which is small for this face.
  EXPECT_LE(l.clip.min.x, 0);
  EXPECT_LE(l.clip.min.y, 0);
  EXPECT_GE(l.clip.max.x, 800);
  EXPECT_GE(l.clip.max.y, 600);
  EXPECT_GT(l.clip.min.x, -4);
  EXPECT_GT(l.clip.min.y, -4);
  EXPECT_LT(l.clip.max.x, 804);
  EXPECT_LT(l.clip.max.y, 604);
}

TEST(TextLayout, NarrowWindowBreaksAfterASpaceThatStaysOnTheLine) {
  // Room for "vurel gets an " but not for "UI?" after it.
  const int w = ceilWidth("vurel gets an ") + 2;
  ASSERT_LT(w, ceilWidth("vurel gets an UI?"));
  Laid l = lay(kGreeting, exact(w, 600));
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].glyphs, glyphIds("vurel gets an "));
  EXPECT_EQ(l.lines[1].glyphs, glyphIds("UI?"));
  EXPECT_EQ(l.lines[2].glyphs, glyphIds("Frame 0"));
  // The kept space counts in the width, so the letters sit half a space left of the centre.
  const Fixed letters = widthOf("vurel gets an");
  const Fixed space = widthOf(" ");
  const Fixed lettersCentre = l.lines[0].x + letters / 2;
  EXPECT_NEAR(double(lettersCentre), double(w * kOne / 2 - space / 2), 1.0);
  EXPECT_EQ(l.lines[1].x, (w * kOne - widthOf("UI?")) / 2);
  EXPECT_EQ(l.lines[1].baseline, 91 + 115);
  EXPECT_EQ(l.lines[2].baseline, 91 + 2 * 115);
}

TEST(TextLayout, WordMovesDownWhenItFitsOnlyWithoutItsSpace) {
  // "vurel gets" fits; "vurel gets " does not, so "gets" starts the next line.
  const int w = ceilWidth("vurel gets");
  ASSERT_GT(ceilWidth("vurel gets "), w);
  Laid l = lay(kGreeting, exact(w, 600));
  ASSERT_GE(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].glyphs, glyphIds("vurel "));
  EXPECT_EQ(l.lines[1].glyphs, glyphIds("gets an "));
}

TEST(TextLayout, WordWiderThanTheWindowBreaksBetweenClusters) {
  const int w = ceilWidth("vur");
  Laid l = lay(kGreeting, exact(w, 2000));
  ASSERT_GE(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].glyphs, glyphIds("vur"));
  EXPECT_EQ(l.lines[1].glyphs, glyphIds("el "));
  EXPECT_EQ(l.lines[2].glyphs, glyphIds("get"));
  for (std::size_t i = 1; i < l.lines.size(); ++i) {
    EXPECT_EQ(l.lines[i].baseline - l.lines[i - 1].baseline, 115);
  }
}

TEST(TextLayout, ClusterWiderThanTheWindowStandsAloneAndSetsTheAlignmentWidth) {
  const Fixed widest = widthOf("M");
  const int w = int(ceilPx(widest)) - 1;
  Laid l = lay("M\ni", exact(w, 600));
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].glyphs, glyphIds("M"));
  EXPECT_GE(l.lines[0].x, 0);
  EXPECT_LT(l.lines[0].x, kOne / 2);
  // The other lines are centred in the cluster's width, not the window's.
  EXPECT_EQ(l.lines[1].x, (ceilPx(widest) * kOne - widthOf("i")) / 2);
  EXPECT_EQ(l.dims.size, (Size{w, 600}));
}

TEST(TextLayout, GlyphsWhollyRightOfTheAreaAreNotPainted) {
  // At 10 px "M" still starts inside the area; "i", centred in the width of "M", starts past it.
  ASSERT_GT((ceilPx(widthOf("M")) * kOne - widthOf("i")) / 2, 10 * kOne);
  Laid l = lay("M\ni", exact(10, 600));
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0].glyphs, glyphIds("M"));
  EXPECT_EQ(l.dims.size, (Size{10, 600}));
}

TEST(TextLayout, AlignmentsPlaceEachLineOnItsOwn) {
  const std::string text = "vurel gets an UI?\nFrame 0";
  struct Case { Alignment a; Fixed first, second; };
  const Fixed w0 = widthOf("vurel gets an UI?"), w1 = widthOf("Frame 0");
  const Case cases[] = {
      {Alignment::Start, 0, 0},
      {Alignment::End, 800 * kOne - w0, 800 * kOne - w1},
      {Alignment::Middle, (800 * kOne - w0) / 2, (800 * kOne - w1) / 2},
  };
  for (const Case& c : cases) {
    Area s = exact(800, 600);
    s.alignment = c.a;
    Laid l = lay(text, s);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].x, c.first) << int(c.a);
    EXPECT_EQ(l.lines[1].x, c.second) << int(c.a);
  }
}

TEST(TextLayout, ReportsTheGlyphExtentWithinLooseConstraints) {
  // As the button uses it: minimum 0, the extent of the glyph boxes rounded outwards.
  Laid l = lay("Connect", Area{{0, 0}, {800, 600}, 96, Alignment::Middle, 14});
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0].pixelSize, 14);
  EXPECT_EQ(l.lines[0].baseline, 14);       // ascent 13.23 px
  EXPECT_EQ(l.lines[0].x, (ceilWidth("Connect", 14) * kOne - widthOf("Connect", 14)) / 2);
  EXPECT_EQ(l.dims.size, (Size{ceilWidth("Connect", 14), 17}));  // 14 + descent 2.95
  EXPECT_EQ(l.dims.baseline, 3);
  // The minimum constraint wins over a smaller extent; the maximum caps a larger one.
  EXPECT_EQ(lay("Connect", Area{{200, 40}, {800, 600}, 96, Alignment::Middle, 14}).dims.size, (Size{200, 40}));
  EXPECT_EQ(lay("Connect", Area{{0, 0}, {800, 10}, 96, Alignment::Middle, 14}).dims.size,
            (Size{ceilWidth("Connect", 14), 10}));
}

TEST(TextLayout, CountsOfEveryMagnitudeAreSetGlyphForGlyph) {
  struct Case { std::string count; std::vector<std::string> lines; };
  const Case cases[] = {
      {"0", {"Frame 0"}},
      {"1234", {"Frame 1234"}},
      // Fourteen digits fill 800 px; the number breaks between them.
      {"9223372036854775807", {"Frame ", "92233720368547", "75807"}},
      // Past INT64_MAX the count wraps; the minus sign stays with the digits.
      {"-9223372036854775808", {"Frame ", "-9223372036854", "775808"}},
  };
  for (const Case& c : cases) {
    std::string text = "vurel gets an UI?\nFrame " + c.count;
    Laid l = lay(text, exact(800, 600));
    ASSERT_EQ(l.lines.size(), 1 + c.lines.size()) << text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(l.lines[i + 1].glyphs, glyphIds(c.lines[i])) << c.lines[i];
      EXPECT_LE(ceilPx(widthOf(c.lines[i])), 800);
    }
  }
}

TEST(TextLayout, OddTextsAndConstraintsNeitherCrashNorMisreport) {
  struct Case { std::string text; Area setup; };
  const Case cases[] = {
      {"", exact(800, 600)},
      {"\n", exact(800, 600)},
      {"\n\n\nx", exact(800, 600)},
      {"ab\xFF\xFE" "cd\n\xE2\x82", exact(800, 600)},  // invalid UTF-8 shapes as U+FFFD
      {"\xF0\x9F\x98", exact(800, 600)},
      {"e\xCC\x81\xCC\x81\xCC\x81", exact(0, 0)},
      {kGreeting, exact(0, 0)},
      {kGreeting, Area{{900, 900}, {-5, -5}}},        // inconsistent constraints
      {kGreeting, Area{{-5, -5}, {100, 100}}},
      {kGreeting, Area{{0, 0}, {INT_MAX, INT_MAX}}},
      {std::string(5000, 'm'), exact(300, 600)},
      {kGreeting, Area{{0, 0}, {800, 600}, 96, Alignment::Middle, 0}},    // no size
      {kGreeting, Area{{0, 0}, {800, 600}, 96, Alignment::Middle, -10}},
  };
  for (const Case& c : cases) {
    Laid l = lay(c.text, c.setup);
    const Size max{std::max(c.setup.max.w, 0), std::max(c.setup.max.h, 0)};
    EXPECT_GE(l.dims.size.w, 0);
    EXPECT_GE(l.dims.size.h, 0);
    EXPECT_LE(l.dims.size.w, max.w);
    EXPECT_LE(l.dims.size.h, max.h);
  }
  // Invalid bytes still paint something where they stand.
  Laid bad = lay("ab\xFF" "cd", exact(800, 600));
  ASSERT_EQ(bad.lines.size(), 1u);
  EXPECT_GE(bad.lines[0].glyphs.size(), 5u);
}

TEST(TextLayout, RightToLeftRunsKeepTheShapersVisualOrderWithinEachLine) {
  // Hebrew comes from an installed font; the shaper returns its glyphs right to left.
  const std::string hebrew = "\xD7\x90\xD7\x91\xD7\x92";  // alef bet gimel
  if (!shaper().faceFor(U'\u05D0', kLight).hasChar(U'\u05D0')) GTEST_SKIP() << "no installed Hebrew font";
  const std::string text = "ab " + hebrew + " cd";
  Laid wide = lay(text, exact(800, 600));
  ASSERT_EQ(wide.lines.size(), 1u);
  EXPECT_EQ(wide.lines[0].glyphs, glyphIds(text));

  Laid narrow = lay(text, exact(ceilWidth(hebrew + " "), 600));
  ASSERT_EQ(narrow.lines.size(), 3u);
  EXPECT_EQ(narrow.lines[0].glyphs, glyphIds("ab "));
  EXPECT_EQ(narrow.lines[1].glyphs, glyphIds(hebrew + " "));
  EXPECT_EQ(narrow.lines[2].glyphs, glyphIds("cd"));
}

TEST(TextLayout, EmptyLinesKeepTheirPlace) {
  Laid l = lay("\n\nFrame 0", exact(800, 600));
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0].baseline, 91 + 2 * 115);
  Laid trailing = lay("x\n", Area{{0, 0}, {800, 600}});
  EXPECT_EQ(trailing.dims.size.h, 91 + 115 + 21);  // the empty last line's descent: 20.25 px
}

TEST(TextLayout, LayoutIsTheSameFrameAfterFrame) {
  // Scratch buffers and caches carry over between calls; the result must not.
  Laid first = lay(kGreeting, exact(800, 600));
  lay(std::string(300, 'x') + "\nother", exact(123, 45));
  Laid again = lay(kGreeting, exact(800, 600));
  ASSERT_EQ(first.lines.size(), again.lines.size());
  for (std::size_t i = 0; i < first.lines.size(); ++i) {
    EXPECT_EQ(first.lines[i].glyphs, again.lines[i].glyphs);
    EXPECT_EQ(first.lines[i].x, again.lines[i].x);
    EXPECT_EQ(first.lines[i].baseline, again.lines[i].baseline);
  }
}

}  // namespace
}  // namespace ui::text
