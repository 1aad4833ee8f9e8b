// The atlas's packer: placements stay inside the area and never overlap.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gpu/shelf_packer.h"

namespace ui::gpu {
namespace {

// Rectangles are half-open, so shared edges such as a.max.x == b.min.x do not count as overlap.
bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(ShelfPacker, MixedSizesStayInsideAndApart) {
  ShelfPacker packer({256, 256});
  // The fixed seed makes the 500 requests repeatable. Requests that `place` refuses are skipped.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(1, 40);
  std::vector<Rect> placed;
  for (int i = 0; i < 500; ++i) {
    int w = side(rng), h = side(rng);
    auto at = packer.place(w, h);
    if (!at) continue;
    Rect r{*at, {at->x + w, at->y + h}};
    ASSERT_GE(r.min.x, 0);
    ASSERT_GE(r.min.y, 0);
    ASSERT_LE(r.max.x, 256);
    ASSERT_LE(r.max.y, 256);
    for (const Rect& o : placed) ASSERT_FALSE(overlap(r, o)) << i;
    placed.push_back(r);
  }
  // Placing more than 40 rectangles shows the packer does not pass simply by refusing.
  EXPECT_GT(placed.size(), 40u);
  EXPECT_LE(packer.usedHeight(), 256);
}

TEST(ShelfPacker, FullAreaRefusesUntilItGrowsOrClears) {
  ShelfPacker packer({100, 50});
  EXPECT_TRUE(packer.place(100, 50));
  EXPECT_FALSE(packer.place(1, 1));
  // Growing to a height of 80 leaves 30 rows free below the first 50-high row.
  packer.growTo(80);
  auto at = packer.place(30, 30);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, (Point{0, 50}));  // what was placed stays; the new row starts below it
  packer.clear();
  // After `clear`, the whole grown 100 x 80 area fits again at the origin.
  EXPECT_EQ(packer.place(100, 80), (Point{0, 0}));
}

TEST(ShelfPacker, RejectsWhatCanNeverFit) {
  ShelfPacker packer({64, 64});
  EXPECT_FALSE(packer.place(65, 1));
  EXPECT_FALSE(packer.place(1, 65));
  // Zero and negative widths are refused too, and refusals never raise `usedHeight`.
  EXPECT_FALSE(packer.place(0, 5));
  EXPECT_FALSE(packer.place(-3, 5));
  EXPECT_EQ(packer.usedHeight(), 0);
}

}  // namespace
}  // namespace ui::gpu
