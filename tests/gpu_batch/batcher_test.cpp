// The batcher without any GPU: which pixels get shader work, which become plain spans, and what
// is dropped as hidden. Whether the result looks right is the pixel tests' business
// (tests/gpu/split_path_test.cpp); these pin down that the work goes where it should.
#include "gpu/batcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "gpu/fake_font.h"

namespace ui::gpu {
namespace {

const Color kBlue{63, 81, 181, 255};

struct Drawn {
  std::vector<Rect> coverage, fills;
  std::vector<SolidSpan> spans;
  std::vector<StepKind> steps;
  long long coverageArea = 0;
};

Rect quadRect(const Batch& b, std::size_t quad) {
  const QuadVertex& tl = b.vertices[quad * 4];
  const QuadVertex& br = b.vertices[quad * 4 + 3];
  return {{int(tl.x), int(tl.y)}, {int(br.x), int(br.y)}};
}

Drawn batch(const OpList& ops, Size size, GlyphCache& cache) {
  Batcher batcher(cache);
  batcher.begin(ops, size);
  Drawn d;
  while (!batcher.done()) {
    const Batch& b = batcher.next();
    for (const BatchStep& s : b.steps) {
      d.steps.push_back(s.kind);
      for (std::uint32_t i = s.first; i < s.first + s.count; ++i) {
        if (s.kind == StepKind::Clear) {
          d.spans.push_back(b.spans[i]);
          continue;
        }
        const Rect r = quadRect(b, i);
        (s.kind == StepKind::Coverage ? d.coverage : d.fills).push_back(r);
        if (s.kind == StepKind::Coverage) d.coverageArea += (long long)r.width() * r.height();
      }
    }
  }
  return d;
}

bool inside(const Rect& outer, const Rect& r) {
  return outer.min.x <= r.min.x && outer.min.y <= r.min.y && r.max.x <= outer.max.x && r.max.y <= outer.max.y;
}

TEST(Batcher, WindowSizedButtonShadesOnlyItsCornersOnATargetStartedInItsColour) {
  for (Size size : {Size{800, 600}, Size{801, 599}, Size{3840, 2160}}) {
    SCOPED_TRACE(size.w);
    OpList ops;
    ops.add(FillRRectOp{{{0, 0}, {float(size.w), float(size.h)}}, 4, kBlue});
    GlyphCache cache(2048);
    Drawn d = batch(ops, size, cache);
    ASSERT_FALSE(d.spans.empty());
    EXPECT_EQ(d.steps.front(), StepKind::Clear);
    EXPECT_EQ(d.spans.front().rect, (Rect{{0, 0}, {size.w, size.h}}));
    EXPECT_EQ(d.spans.front().color.a, 1.0f);
    EXPECT_NEAR(d.spans.front().color.b, premultipliedLinear(kBlue).b, 1e-6);
    // Four 4 x 4 corners, each shaded and each laid white beneath by a span of its own.
    EXPECT_EQ(d.coverageArea, 4 * 16);
    int whiteCorners = 0;
    for (const SolidSpan& s : d.spans) whiteCorners += s.color.r == 1.0f && s.rect.width() == 4 && s.rect.height() == 4;
    EXPECT_EQ(whiteCorners, 4);
    EXPECT_TRUE(d.fills.empty());
  }
}

TEST(Batcher, TranslucentDiscCoversOnlyItsBoxAndShadesOnlyItsRim) {
  OpList ops;
  ops.add(FillCircleOp{{100.5f, 80}, 40, {204, 204, 204, 120}});
  GlyphCache cache(2048);
  Drawn d = batch(ops, {800, 600}, cache);
  const Rect box{{60, 40}, {141, 120}};
  for (const Rect& r : d.coverage) EXPECT_TRUE(inside(box, r));
  EXPECT_TRUE(d.fills.empty()) << "over the white target the blend is done once, into spans";
  long long filled = 0;
  for (const SolidSpan& s : d.spans) {
    if (s.color.r == 1.0f) continue;  // the white around
    EXPECT_TRUE(inside(box, s.rect));
    filled += (long long)s.rect.width() * s.rect.height();
  }
  // Most of the disc's 5027 px are plain spans; the shaded rim is a small part of the box.
  EXPECT_GT(filled, 4000);
  EXPECT_LT(d.coverageArea, 81 * 80 / 3);
}

TEST(Batcher, ContentHiddenByALaterOpaqueSpanIsDroppedAndTheRestKeepsItsPlace) {
  test::FakeFont font;  // 8 x 10 boxes
  OpList ops;
  std::vector<GlyphPosition> glyphs{{1, 20 * 64, 30}, {1, 95 * 64, 30}};  // hidden; half outside
  ops.addGlyphs(&font, 16, {127, 0, 0, 255}, glyphs);
  ops.add(FillRRectOp{{{10, 10}, {100, 50}}, 0, kBlue});
  GlyphCache cache(2048);
  Drawn d = batch(ops, {120, 60}, cache);
  ASSERT_EQ(d.coverage.size(), 1u);
  EXPECT_EQ(d.coverage[0], (Rect{{95, 20}, {103, 30}}));
  // Order: the white beneath, the kept glyph, then the blue span over it.
  ASSERT_EQ(d.steps.size(), 3u);
  EXPECT_EQ(d.steps[0], StepKind::Clear);
  EXPECT_EQ(d.steps[1], StepKind::Coverage);
  EXPECT_EQ(d.steps[2], StepKind::Clear);
  EXPECT_EQ(d.spans.back().rect, (Rect{{10, 10}, {100, 50}}));
}

TEST(Batcher, TranslucentInteriorOverAnOpaqueSpanIsBlendedIntoASpan) {
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {100, 50}}, 0, kBlue});
  ops.add(FillRRectOp{{{10, 10}, {60, 40}}, 0, {204, 204, 204, 178}});
  GlyphCache cache(2048);
  Drawn d = batch(ops, {100, 50}, cache);
  EXPECT_TRUE(d.fills.empty());
  EXPECT_EQ(d.coverageArea, 0);
  const LinearColor ink = premultipliedLinear({204, 204, 204, 178}), blue = premultipliedLinear(kBlue);
  // The blended span may be the very colour the target starts with, the blue around it spans.
  bool found = false;
  for (const SolidSpan& s : d.spans) {
    if (!inside(s.rect, {{10, 10}, {60, 40}})) continue;
    found = true;
    EXPECT_NEAR(s.color.r, ink.r + blue.r * (1 - ink.a), 1e-6);
    EXPECT_NEAR(s.color.b, ink.b + blue.b * (1 - ink.a), 1e-6);
    EXPECT_EQ(s.color.a, 1.0f);
  }
  EXPECT_TRUE(found);
}

// The press inks of a burst of clicks: a window-sized button with `discs` translucent discs in
// its rounded clip, at as many places and sizes as a storm of clicks leaves.
void pileOfInks(OpList& ops, Size size, int discs) {
  const RectF button{{0, 0}, {float(size.w), float(size.h)}};
  ops.add(FillRRectOp{button, 4, kBlue});
  ops.add(ClipRRectOp{button, 4});
  for (int i = 0; i < discs; ++i) {
    const PointF at{float(20 + (i * 37) % (size.w - 40)), float(20 + (i * 53) % (size.h - 40))};
    ops.add(FillCircleOp{at, 30.0f + float((i * 71) % 1100), {204, 204, 204, std::uint8_t(10 + (i * 29) % 169)}});
  }
  ops.pop();
}

TEST(Batcher, APileOfShapesCostsOneQuadPerShapeOnceEnoughAreSplit) {
  // Split, each disc would make hundreds of pieces; the list's size would follow the pile.
  const Size size{800, 600};
  GlyphCache cache(2048);
  auto pieces = [&](int discs) {
    OpList ops;
    pileOfInks(ops, size, discs);
    const Drawn d = batch(ops, size, cache);
    return d.coverage.size() + d.fills.size() + d.spans.size();
  };
  const std::size_t some = pieces(40), many = pieces(400);
  EXPECT_LE(many, some + 360) << "each disc past the first 40 adds more than one quad";
  EXPECT_LT(many, 4000u);
  // A single disc is split in full: its interior goes as spans, not through the shader.
  OpList one;
  pileOfInks(one, size, 1);
  EXPECT_GT(batch(one, size, cache).spans.size(), 10u);
}

TEST(Batcher, PlainPathShadesEveryShapeWhole) {
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {100, 50}}, 4, kBlue});
  GlyphCache cache(2048);
  Batcher batcher(cache, Batcher::Split::None);
  batcher.begin(ops, {100, 50});
  const Batch& b = batcher.next();
  EXPECT_TRUE(batcher.done());
  ASSERT_EQ(b.steps.size(), 2u);  // the white target, then the one shaded quad
  EXPECT_EQ(b.steps[1].kind, StepKind::Coverage);
  EXPECT_EQ(b.quads(), 1u);
}

}  // namespace
}  // namespace ui::gpu
