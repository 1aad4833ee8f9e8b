// The glyph cache without any GPU: where glyphs land in its coverage image and what it reports
// as changed for the back end to upload.
#include "gpu/glyph_cache.h"

#include <gtest/gtest.h>

#include <map>

#include "gpu/fake_font.h"

namespace ui::gpu {
namespace {

using test::BoxGlyph;
using test::FakeFont;

std::uint8_t texel(const GlyphCache& cache, int x, int y) {
  return cache.texels()[std::size_t(y) * std::size_t(cache.size().w) + std::size_t(x)];
}

// Linear filtering samples a texel beyond the glyph's edge: that texel must be blank, never a
// neighbour's, or a neighbour's edge bleeds into the glyph as a faint line.
TEST(GlyphCache, EveryGlyphHasABlankRingBetweenItAndItsNeighbours) {
  std::map<std::uint32_t, BoxGlyph> boxes;
  for (std::uint32_t i = 0; i < 300; ++i) boxes[i] = {int(5 + i % 17), int(6 + i % 11), 0, 10, 255};
  FakeFont font(boxes);
  GlyphCache cache(4096);
  std::vector<AtlasGlyph> placed;
  for (std::uint32_t i = 0; i < 300; ++i) {
    auto g = cache.find({&font, 16, i, 0});
    ASSERT_TRUE(g);
    placed.push_back(*g);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect& t = placed[i].texels;
    SCOPED_TRACE(i);
    EXPECT_EQ(texel(cache, t.min.x, t.min.y), 255);
    EXPECT_EQ(texel(cache, t.max.x - 1, t.max.y - 1), 255);
    for (int x = t.min.x - 1; x <= t.max.x; ++x) {
      for (int y : {t.min.y - 1, t.max.y}) {
        ASSERT_GE(y, 0);
        ASSERT_GE(x, 0);
        ASSERT_EQ(texel(cache, x, y), 0) << "above or below, at " << x << "," << y;
      }
    }
    for (int y = t.min.y; y < t.max.y; ++y) {
      for (int x : {t.min.x - 1, t.max.x}) ASSERT_EQ(texel(cache, x, y), 0) << "left or right, at " << x << "," << y;
    }
  }
}

TEST(GlyphCache, ReportsWrittenRegionsOnceAndKnownGlyphsCostNothing) {
  FakeFont font;
  GlyphCache cache(1024);
  auto a = cache.find({&font, 16, 1, 0});
  auto b = cache.find({&font, 16, 2, 32});
  ASSERT_TRUE(a && b);
  ASSERT_EQ(cache.changes().size(), 2u);
  for (const Rect& r : cache.changes()) {
    // Each change holds its glyph with the ring around it.
    const Rect& t = (r == cache.changes()[0] ? a : b)->texels;
    EXPECT_EQ(r, (Rect{{t.min.x - 1, t.min.y - 1}, {t.max.x + 1, t.max.y + 1}}));
  }
  cache.takeChanges();
  EXPECT_EQ(cache.find({&font, 16, 1, 0})->texels, a->texels);
  EXPECT_TRUE(cache.changes().empty());
  EXPECT_EQ(font.calls, 2);
  EXPECT_EQ(cache.packed(), 2u);
}

TEST(GlyphCache, GrowsTallerBeforeItSaysFullAndKeepsWhatItHolds) {
  std::map<std::uint32_t, BoxGlyph> boxes;
  for (std::uint32_t i = 0; i < 10; ++i) boxes[i] = {200, 200, 0, 200, 255};
  FakeFont font(boxes);
  GlyphCache cache(512);
  const Size start = cache.size();
  std::vector<AtlasGlyph> placed;
  std::optional<AtlasGlyph> g;
  for (std::uint32_t id = 0; id < 10 && (g = cache.find({&font, 16, id, 0})); ++id) placed.push_back(*g);
  EXPECT_GT(cache.size().h, start.h);
  EXPECT_EQ(cache.size().h, 512);
  EXPECT_EQ(placed.size(), 4u);  // two by two of 202 x 202 in 512 x 512
  for (const AtlasGlyph& p : placed) EXPECT_EQ(texel(cache, p.texels.min.x, p.texels.min.y), 255);
  cache.clear();
  EXPECT_TRUE(cache.find({&font, 16, 1, 0}));
}

}  // namespace
}  // namespace ui::gpu
