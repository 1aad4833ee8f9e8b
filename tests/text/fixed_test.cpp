/*
 * Tests helpers that hold lengths in sixty-fourths of a pixel: rounding to whole pixels, the line
 * step from a type size and scale, float truncation that saturates, scaling font units up, and
 * centring. Each expected value is worked by hand from that unit, so a changed rounding direction
 * fails here.
 */
#include "text/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ui::text {
namespace {

TEST(Fixed, RoundsWholePixelsTowardsTheirSide) {
  struct Case { Fixed v; std::int64_t ceil, floor, round; };
  // With 64 units to a pixel, halves round up: 32 gives 1, -32 gives 0, and -33 passes the half to
  // give -1.
  const Case cases[] = {
      {0, 0, 0, 0},        {1, 1, 0, 0},       {63, 1, 0, 1},      {64, 1, 1, 1},
      {32, 1, 0, 1},       {31, 1, 0, 0},      {-1, 0, -1, 0},     {-32, 0, -1, 0},
      {-33, 0, -1, -1},    {-64, -1, -1, -1},  {-65, -1, -2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ceilPx(c.v), c.ceil) << c.v;
    EXPECT_EQ(floorPx(c.v), c.floor) << c.v;
    EXPECT_EQ(roundPx(c.v), c.round) << c.v;
  }
}

TEST(Fixed, LineStepTruncatesToSixtyFourthsThenRoundsHalvesUp) {
  struct Case { int size; float scale; int step; };
  // 96 x 1.2 = 115.2 px, truncated to 7372/64 and rounded to 115.
  const Case cases[] = {
      {96, 1.2f, 115},   // 115.2
      {120, 1.2f, 144},  // 144
      {144, 1.2f, 173},  // 172.8
      {14, 1.2f, 17},    // 16.8
      {10, 1.25f, 13},   // exactly 12.5: halves go up
      // 12.499 is 799.936/64: truncated to 799/64 it rounds down, where rounding to 1/64
      // first would have given 12.5 and so 13.
      {1, 12.499f, 12},
      {0, 1.2f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lineStep(c.size, c.scale), c.step) << c.size << " x " << c.scale;
}

TEST(Fixed, TruncFixedSaturatesInsteadOfOverflowing) {
  // 1.999 units cut towards zero give 1; -1.5 gives -1.
  EXPECT_EQ(truncFixed(1.999f / 64), 1);
  EXPECT_EQ(truncFixed(-1.5f / 64), -1);
  EXPECT_EQ(truncFixed(std::nanf("")), 0);
  EXPECT_GT(truncFixed(std::numeric_limits<float>::infinity()), 0);
  EXPECT_LT(truncFixed(-std::numeric_limits<float>::infinity()), 0);
  EXPECT_GT(lineStep(std::numeric_limits<int>::max(), 1.2f), 0);
}

TEST(Fixed, ScaledFontUnitsRoundUpToSixtyFourths) {
  // The regular face: ascent 1935 and descent 432 of 2048 units.
  EXPECT_EQ(scaleUp(1935, 96, 2048), 5805);  // 90.70 px, exactly
  // 1935 x 120 / 2048 = 113.379 px, or 7256.25 units, raised to 7257.
  EXPECT_EQ(scaleUp(1935, 120, 2048), 7257); // 7256.25 up
  EXPECT_EQ(scaleUp(432, 96, 2048), 1296);
  EXPECT_EQ(scaleUp(1935, 96, 0), 0);
  EXPECT_EQ(ceilPx(scaleUp(1935, 96, 2048)), 91);
  EXPECT_EQ(ceilPx(scaleUp(1935, 120, 2048)), 114);
  EXPECT_EQ(ceilPx(scaleUp(1935, 144, 2048)), 137);
}

TEST(Fixed, CentringRoundsTheHalfDown) {
  EXPECT_EQ(centred(800 * kOne, 700 * kOne), 50 * kOne);
  // A one-unit gap halves to 0.5 and floors to 0; a gap of -1 floors to -1, not 0.
  EXPECT_EQ(centred(800 * kOne, 800 * kOne - 1), 0);  // half of 1/64 rounds down to 0
  EXPECT_EQ(centred(800 * kOne, 800 * kOne - 3), 1);
  EXPECT_EQ(centred(10 * kOne, 10 * kOne + 1), -1);   // overhanging lines round down too
}

}  // namespace
}  // namespace ui::text
