// The frame's layout context: exact constraints from the client size less the insets, and the one
// operation list, cleared for every frame.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ui/layout.h"

namespace {

ui::FrameEvent frameEvent(ui::Size size, ui::Insets insets = {}, float pxPerDp = 1) {
  ui::FrameEvent e;
  e.size = size;
  e.insets = insets;
  e.metric = ui::Metric{pxPerDp, pxPerDp};
  e.now = ui::Time(std::chrono::seconds(42));
  return e;
}

TEST(Context, WithoutInsetsTheConstraintsAreTheClientSizeAndNothingIsRecorded) {
  ui::OpList ops;
  ui::Context gtx = ui::newContext(ops, frameEvent({800, 600}));
  EXPECT_EQ(gtx.constraints.min, (ui::Size{800, 600}));
  EXPECT_EQ(gtx.constraints.max, (ui::Size{800, 600}));
  EXPECT_TRUE(ops.ops().empty());
  EXPECT_EQ(gtx.ops, &ops);
  EXPECT_EQ(gtx.now, ui::Time(std::chrono::seconds(42)));
  EXPECT_EQ(gtx.locale.language, "");
  EXPECT_FALSE(gtx.locale.rightToLeft);
}

TEST(Context, CopiesTheMetricAndInputQueue) {
  struct NoInput : ui::input::Queue {
    std::span<const ui::input::Event> events(ui::input::Tag) override { return {}; }
    bool focused(ui::input::Tag) const override { return false; }
  } queue;
  ui::FrameEvent e = frameEvent({10, 10}, {}, 1.25f);
  e.queue = &queue;
  ui::OpList ops;
  ui::Context gtx = ui::newContext(ops, e);
  EXPECT_EQ(gtx.metric, (ui::Metric{1.25f, 1.25f}));
  EXPECT_EQ(gtx.queue, &queue);
}

struct InsetCase {
  const char* name;
  ui::Insets insets;  // dp
  float pxPerDp;
  ui::PointF offset;
  ui::Size size;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const InsetCase& c, std::ostream* out) { *out << c.name; }

class Insets : public testing::TestWithParam<InsetCase> {};

TEST_P(Insets, RecordTheOffsetFirstAndShrinkTheConstraints) {
  ui::OpList ops;
  ui::Context gtx = ui::newContext(ops, frameEvent({800, 600}, GetParam().insets, GetParam().pxPerDp));
  ASSERT_EQ(ops.ops().size(), 1u);
  const auto* offset = std::get_if<ui::OffsetOp>(&ops.ops()[0]);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->by, GetParam().offset);
  EXPECT_EQ(gtx.constraints.min, GetParam().size);
  EXPECT_EQ(gtx.constraints.max, GetParam().size);
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Context, Insets,
    testing::Values(InsetCase{"allSides", {10, 20, 30, 40}, 1, {30, 10}, {730, 570}},
                    // Each inset is converted by itself: 2 × round(1.25 × 1) ≠ round(1.25 × 2).
                    InsetCase{"eachConvertedAlone", {1, 1, 1, 1}, 1.25f, {1, 1}, {798, 598}},
                    InsetCase{"bottomOnly", {0, 24, 0, 0}, 1, {0, 0}, {800, 576}},
                    // A value that is not a number counts as not zero; it converts to no pixels.
                    InsetCase{"notANumber", {nan, 0, 0, 0}, 1, {0, 0}, {800, 600}},
                    InsetCase{"largerThanTheWindow", {0, 0, 500, 500}, 1, {500, 0}, {0, 600}},
                    // Insets beyond what an int holds saturate instead of overflowing.
                    InsetCase{"hugeInsets", {3e38f, 3e38f, 3e38f, 3e38f}, 1, {2147483648.f, 2147483648.f}, {0, 0}},
                    InsetCase{"hugeNegativeInsets", {-3e38f, -3e38f, -3e38f, -3e38f}, 1,
                              {-2147483648.f, -2147483648.f}, {INT_MAX, INT_MAX}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Context, ClearsTheListOfTheFrameBeforeAndKeepsItsStorage) {
  ui::OpList ops;
  for (int i = 0; i < 100; ++i) ops.add(ui::FillRRectOp{});
  const ui::Op* storage = ops.ops().data();
  ui::Context gtx = ui::newContext(ops, frameEvent({800, 600}));
  EXPECT_TRUE(ops.ops().empty());
  ops.add(ui::FillRRectOp{});
  EXPECT_EQ(ops.ops().data(), storage);  // refilled in place, not reallocated
  (void)gtx;
}

}  // namespace
