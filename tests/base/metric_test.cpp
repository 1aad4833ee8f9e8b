// dp and sp to whole pixels, and the metric at a DPI.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/unit.h"

namespace {

struct DpiCase {
  float dpi;
  float pxPerDp;
  int width, height;  // 800 by 600 dp in pixels
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.dpi << " dpi"; }

class MetricAtDpi : public testing::TestWithParam<DpiCase> {};

TEST_P(MetricAtDpi, GivesTheFactorAndTheDefaultWindowSize) {
  ui::Metric m = ui::metricForDpi(GetParam().dpi);
  EXPECT_EQ(m.pxPerDp, GetParam().pxPerDp);  // exact: these factors are representable
  EXPECT_EQ(m.pxPerSp, m.pxPerDp);
  EXPECT_EQ(m.dp(800), GetParam().width);
  EXPECT_EQ(m.dp(600), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Unit, MetricAtDpi,
                         testing::Values(DpiCase{96, 1.0f, 800, 600}, DpiCase{120, 1.25f, 1000, 750},
                                         DpiCase{144, 1.5f, 1200, 900}, DpiCase{192, 2.0f, 1600, 1200},
                                         // A DPI of 0 makes a factor of 0, which counts as 1.
                                         DpiCase{0, 0.0f, 800, 600}));

TEST(Metric, IsTheDpiTimesTheFloatNearestOneNinetySixth) {
  // 72 × float(1/96) in single precision is not 0.75 exactly; the rule is the product, not 72/96.
  float perDpi = float(1.0 / 96.0);
  EXPECT_EQ(ui::metricForDpi(72).pxPerDp, 72.0f * perDpi);
  EXPECT_EQ(ui::metricForDpi(110).pxPerDp, 110.0f * perDpi);
}

struct RoundCase {
  float value, factor;
  int pixels;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.value << " x " << c.factor; }

class ToPixels : public testing::TestWithParam<RoundCase> {};

TEST_P(ToPixels, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(ui::toPixels(GetParam().value, GetParam().factor), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Unit, ToPixels,
                         testing::Values(RoundCase{0.5f, 1, 1}, RoundCase{1.5f, 1, 2}, RoundCase{2.5f, 1, 3},
                                         RoundCase{-0.5f, 1, -1}, RoundCase{-2.5f, 1, -3},
                                         RoundCase{0.49f, 1, 0}, RoundCase{-0.49f, 1, 0},
                                         RoundCase{10, 1.25f, 13},   // 12.5 → 13
                                         RoundCase{12, 1.25f, 15}, RoundCase{-10, 1.25f, -13},
                                         RoundCase{3, 0, 3},         // factor 0 counts as 1
                                         RoundCase{-3, 0, -3}, RoundCase{0, 2, 0}));

TEST(ToPixels, FormsTheProductInDoublePrecision) {
  // 0.1f × 5 is 0.5000000074505806 in double (rounds to 1), but 0.5 in single precision too; pick
  // a value whose single-precision product would round the other way: 2.4999999f × 1.0000001f.
  float v = std::nextafter(2.5f, 0.0f), f = std::nextafter(1.0f, 2.0f);
  double exact = double(v) * double(f);
  EXPECT_EQ(ui::toPixels(v, f), int(std::lround(exact)));
}

TEST(ToPixels, OutOfRangeValuesNeitherWrapNorTrap) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ui::toPixels(std::numeric_limits<float>::quiet_NaN(), 1), 0);
  EXPECT_EQ(ui::toPixels(1, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ui::toPixels(inf, 1), std::numeric_limits<int>::max());
  EXPECT_EQ(ui::toPixels(-inf, 1), std::numeric_limits<int>::min());
  EXPECT_EQ(ui::toPixels(3e9f, 1), std::numeric_limits<int>::max());
}

TEST(MetricSp, UsesItsOwnFactor) {
  ui::Metric m{1.0f, 2.0f};
  EXPECT_EQ(m.dp(14), 14);
  EXPECT_EQ(m.sp(14), 28);
}

}  // namespace
