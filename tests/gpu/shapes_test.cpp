// Fills, blending and anti-aliasing, checked on the pixels of an sRGB target.
#include <gtest/gtest.h>

#include <numbers>

#include "render_fixture.h"

namespace ui::test {
namespace {

using ShapesTest = RenderTest;

TEST_F(ShapesTest, EmptyListClearsToOpaqueWhite) {
  // Leave garbage first, so the clear has something to cover.
  glClearColor(0.2f, 0.4f, 0.6f, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  OpList ops;
  Image img = render(ops, {32, 24});
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) ASSERT_EQ(img.at(x, y), kWhite) << x << "," << y;
}

TEST_F(ShapesTest, RectangleOnWholePixelsCoversExactlyItsPixels) {
  OpList ops;
  ops.add(FillRRectOp{{{10, 5}, {30, 15}}, 0, {200, 30, 40, 255}});
  Image img = render(ops, {40, 20});
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
      ASSERT_EQ(img.at(x, y), (inside ? Color{200, 30, 40, 255} : kWhite)) << x << "," << y;
    }
  }
}

// Coverage must be blended in linear light: half black over white is linear 0.5, which is
// sRGB 188, not the 128 a blend of the encoded values would give.
TEST_F(ShapesTest, HalfCoveredPixelBlendsInLinearLight) {
  OpList ops;
  ops.add(FillRRectOp{{{10.5f, 4}, {20, 8}}, 0, kBlack});
  Image img = render(ops, {24, 12});
  EXPECT_TRUE(near(img.at(10, 5), {188, 188, 188, 255}));
  EXPECT_EQ(img.at(11, 5), kBlack);
  EXPECT_EQ(img.at(9, 5), kWhite);
}

struct TranslucentCase {
  const char* name;
  Color below, color;
};

class TranslucentTest : public RenderTest, public ::testing::WithParamInterface<TranslucentCase> {};

// A translucent colour over an opaque one, in linear light with premultiplied alpha. Over black
// a straight-alpha mistake shows at once (white at alpha 128 would stay 255).
TEST_P(TranslucentTest, BlendsOverWhatLiesBelow) {
  const TranslucentCase& c = GetParam();
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {16, 16}}, 0, c.below});
  ops.add(FillRRectOp{{{4, 4}, {12, 12}}, 0, c.color});
  Image img = render(ops, {16, 16});
  EXPECT_TRUE(near(img.at(8, 8), over(c.color, c.below)));
  EXPECT_TRUE(near(img.at(1, 1), c.below));
}

INSTANTIATE_TEST_SUITE_P(
    Colors, TranslucentTest,
    ::testing::Values(TranslucentCase{"WhiteHalfOverBlack", kBlack, {255, 255, 255, 128}},
                      TranslucentCase{"OrangeOverWhite", kWhite, {200, 100, 50, 128}},
                      // The disabled button colour over the greeting's dark red.
                      TranslucentCase{"DisabledButtonOverDarkRed", {127, 0, 0, 255}, {77, 83, 114, 160}},
                      TranslucentCase{"InkOverButton", {63, 81, 181, 255}, {204, 204, 204, 178}},
                      TranslucentCase{"Invisible", {63, 81, 181, 255}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The total coverage of a black shape on white, read back through the sRGB decoding.
double blackArea(const Image& img) {
  double sum = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) sum += 1 - toLinear(img.at(x, y).r);
  return sum;
}

TEST_F(ShapesTest, DiscCoversItsAreaWithSoftEdges) {
  OpList ops;
  ops.add(FillCircleOp{{32.3f, 31.6f}, 20, kBlack});
  Image img = render(ops, {64, 64});
  EXPECT_NEAR(blackArea(img), std::numbers::pi * 20 * 20, 0.005 * std::numbers::pi * 20 * 20);
  EXPECT_EQ(img.at(32, 31), kBlack);
  EXPECT_EQ(img.at(32, 9), kWhite);
  // Somewhere along the rim lie pixels that are neither.
  int partial = 0;
  for (int x = 0; x < img.w; ++x) {
    Color c = img.at(x, 31);
    partial += c != kBlack && c != kWhite;
  }
  EXPECT_EQ(partial, 2);
}

TEST_F(ShapesTest, RoundedCornersAreCutAndAntiAliased) {
  OpList ops;
  ops.add(FillRRectOp{{{8, 8}, {56, 40}}, 10, kBlack});
  Image img = render(ops, {64, 48});
  const double r = 10;
  EXPECT_NEAR(blackArea(img), 48 * 32 - (4 - std::numbers::pi) * r * r, 1.0);
  EXPECT_EQ(img.at(8, 8), kWhite);    // the corner pixel lies outside the arc
  EXPECT_EQ(img.at(55, 39), kWhite);
  EXPECT_EQ(img.at(8, 24), kBlack);   // the straight edges stay sharp
  EXPECT_EQ(img.at(30, 8), kBlack);
  EXPECT_EQ(img.at(12, 12), kBlack);
  // Along the arc, pixels are partly covered: a soft edge, not a staircase.
  int partial = 0;
  for (int y = 8; y < 18; ++y)
    for (int x = 8; x < 18; ++x) partial += img.at(x, y) != kBlack && img.at(x, y) != kWhite;
  EXPECT_GE(partial, 10);
}

TEST_F(ShapesTest, RadiusLargerThanHalfTheSizeMakesAPill) {
  OpList ops;
  ops.add(FillRRectOp{{{4, 4}, {60, 24}}, 100, kBlack});
  Image img = render(ops, {64, 28});
  EXPECT_NEAR(blackArea(img), 36 * 20 + std::numbers::pi * 10 * 10, 2.0);
}

TEST_F(ShapesTest, NonsenseGeometryDrawsNothingAndDoesNotStopTheFrame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  OpList ops;
  ops.add(FillRRectOp{{{nan, 0}, {10, 10}}, 0, kBlack});
  ops.add(FillRRectOp{{{0, 0}, {inf, 10}}, 0, kBlack});
  ops.add(FillRRectOp{{{20, 20}, {10, 10}}, 0, kBlack});  // inverted
  ops.add(FillCircleOp{{8, 8}, -5, kBlack});
  ops.add(FillCircleOp{{8, 8}, nan, kBlack});
  ops.add(OffsetOp{{inf, 0}});
  ops.add(FillRRectOp{{{2, 2}, {4, 4}}, nan, {0, 0, 255, 255}});
  ops.add(FillRRectOp{{{2, 2}, {4, 4}}, 0, {0, 255, 0, 255}});
  ops.pop();
  ops.add(ClipRectOp{{{nan, nan}, {nan, nan}}});
  ops.add(FillRRectOp{{{0, 0}, {16, 16}}, 0, kBlack});
  ops.pop();
  Image img = render(ops, {16, 16});
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      bool green = x >= 2 && x < 4 && y >= 2 && y < 4;
      ASSERT_EQ(img.at(x, y), (green ? Color{0, 255, 0, 255} : kWhite)) << x << "," << y;
    }
  }
}

TEST_F(ShapesTest, OpsOutsideTheTargetAreHarmless) {
  OpList ops;
  ops.add(FillRRectOp{{{-1e9f, -1e9f}, {1e9f, 1e9f}}, 3, {10, 20, 30, 255}});
  ops.add(FillCircleOp{{1e8f, 1e8f}, 50, kBlack});
  Image img = render(ops, {8, 8});
  EXPECT_EQ(img.at(0, 0), (Color{10, 20, 30, 255}));
  EXPECT_EQ(img.at(7, 7), (Color{10, 20, 30, 255}));
}

TEST_F(ShapesTest, ButtonSizedFrameAtLargeTargetIsOneDrawCall) {
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {3840, 2160}}, 4, {63, 81, 181, 255}});
  Image img = render(ops, {3840, 2160});
  EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
  EXPECT_EQ(img.at(1920, 1080), (Color{63, 81, 181, 255}));
  EXPECT_EQ(img.at(0, 0), kWhite);
  EXPECT_EQ(img.at(3839, 2159), kWhite);
}

}  // namespace
}  // namespace ui::test
