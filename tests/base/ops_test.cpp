#include <gtest/gtest.h>

#include "ui/ops.h"

namespace {

TEST(OpList, ResetDropsEverythingAndKeepsStorage) {
  ui::OpList ops;
  ui::GlyphPosition g[3] = {{1, 0, 10}, {2, 64, 10}, {3, 128, 10}};
  ops.addGlyphs(nullptr, 16, {}, g);
  ops.addSemanticLabel("Connect");
  const ui::Op* before = ops.ops().data();
  ops.reset();
  EXPECT_TRUE(ops.ops().empty());
  ops.addGlyphs(nullptr, 16, {}, g);
  ops.addSemanticLabel("Connect");
  EXPECT_EQ(ops.ops().data(), before);  // same storage: a steady frame records without allocating
  const auto& run = std::get<ui::GlyphRunOp>(ops.ops()[0]);
  ASSERT_EQ(ops.glyphs(run).size(), 3u);
  EXPECT_EQ(ops.glyphs(run)[2].glyph, 3u);
  EXPECT_EQ(ops.text(std::get<ui::SemanticLabelOp>(ops.ops()[1])), "Connect");
}

// A run added by hand can name glyphs the list does not hold; readers must never index past them.
TEST(OpList, GlyphRangeIsClampedToWhatTheListHolds) {
  ui::OpList ops;
  ui::GlyphPosition g[2] = {{1, 0, 0}, {2, 0, 0}};
  ops.addGlyphs(nullptr, 16, {}, g);
  struct Case { std::uint32_t first, count; std::size_t want; };
  for (Case c : {Case{0, 5, 2}, Case{1, 9, 1}, Case{7, 1, 0}, Case{2, 0, 0}}) {
    ui::GlyphRunOp run{nullptr, 16, {}, c.first, c.count};
    EXPECT_EQ(ops.glyphs(run).size(), c.want) << c.first << "+" << c.count;
  }
}

}  // namespace
