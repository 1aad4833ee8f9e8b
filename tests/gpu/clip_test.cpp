// Offsets and clips: scopes that nest, close with a pop, and run to the end when left open.
#include <gtest/gtest.h>

#include <functional>

#include "render_fixture.h"

namespace ui::test {
namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

using ClipTest = RenderTest;

// Every pixel is `inside` where the predicate holds and white elsewhere.
::testing::AssertionResult exactly(const Image& img, Color inside, const std::function<bool(int, int)>& in) {
  // Scans row by row and fails on the first wrong pixel, naming its place and colour; a predicate
  // that is false everywhere demands an all-white image.
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      Color want = in(x, y) ? inside : kWhite;
      if (img.at(x, y) != want) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is (" << int(img.at(x, y).r) << ","
                                             << int(img.at(x, y).g) << "," << int(img.at(x, y).b) << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ClipTest, OffsetsAddUpAndPopRestoresTheOuterOne) {
  OpList ops;
  // Offsets nest and add up: (10, 5) plus (3, 4) puts the first box at (13, 9). The first pop goes
  // back to (10, 5), and the second goes back to no offset.
  ops.add(OffsetOp{{10, 5}});
  ops.add(OffsetOp{{3, 4}});
  ops.add(FillRRectOp{{{0, 0}, {2, 2}}, 0, kRed});  // at (13, 9)
  ops.pop();
  ops.add(FillRRectOp{{{0, 0}, {2, 2}}, 0, kRed});  // at (10, 5)
  ops.pop();
  ops.add(FillRRectOp{{{0, 0}, {2, 2}}, 0, kRed});  // at (0, 0)
  // The image is 20x14, so all three 2x2 boxes fall inside it.
  Image img = render(ops, {20, 14});
  EXPECT_TRUE(exactly(img, kRed, [](int x, int y) {
    auto box = [&](int bx, int by) { return x >= bx && x < bx + 2 && y >= by && y < by + 2; };
    return box(13, 9) || box(10, 5) || box(0, 0);
  }));
}

TEST_F(ClipTest, ClipIsInTheSpaceOfItsOffsetAndNestedClipsIntersect) {
  OpList ops;
  ops.add(OffsetOp{{10, 10}});
  ops.add(ClipRectOp{{{0, 0}, {30, 30}}});   // absolute [10, 40)
  ops.add(OffsetOp{{5, 0}});
  ops.add(ClipRectOp{{{10, -100}, {100, 20}}});  // absolute x [25, 115), y [-90, 30)
  // The outer clip spans [10, 40) on both axes and the inner one spans x [25, 115), y [-90, 30).
  // Their intersection, x [25, 40) and y [10, 30), is the only red area left of the huge fill.
  ops.add(FillRRectOp{{{-100, -100}, {100, 100}}, 0, kRed});
  Image img = render(ops, {48, 48});
  // Left open, the scopes run to the end of the list.
  EXPECT_TRUE(exactly(img, kRed, [](int x, int y) { return x >= 25 && x < 40 && y >= 10 && y < 30; }));
}

TEST_F(ClipTest, PopEndsTheClipAndStrayPopsAreIgnored) {
  OpList ops;
  // A pop with no open scope must change nothing, so the clip that follows still starts from an
  // empty stack.
  ops.pop();  // nothing to close
  ops.add(ClipRectOp{{{0, 0}, {4, 4}}});
  ops.add(FillRRectOp{{{0, 0}, {10, 10}}, 0, kRed});
  ops.pop();
  // The first pop closes the clip and the second is a stray that is ignored, so the box at (6, 6)
  // draws without a clip.
  ops.pop();
  ops.add(FillRRectOp{{{6, 6}, {8, 8}}, 0, kRed});
  Image img = render(ops, {10, 10});
  EXPECT_TRUE(exactly(img, kRed, [](int x, int y) { return (x < 4 && y < 4) || (x >= 6 && x < 8 && y >= 6 && y < 8); }));
}

TEST_F(ClipTest, ClipEdgeOffThePixelGridIsAntiAliased) {
  OpList ops;
  // The clip edge at x = 10.5 covers half of pixel 10, so that pixel gets a grey between black and
  // white, while pixels 9 and 11 stay pure.
  ops.add(ClipRectOp{{{0, 0}, {10.5f, 8}}});
  ops.add(FillRRectOp{{{0, 0}, {16, 8}}, 0, kBlack});
  Image img = render(ops, {16, 8});
  EXPECT_EQ(img.at(9, 3), kBlack);
  EXPECT_TRUE(near(img.at(10, 3), {188, 188, 188, 255}));
  EXPECT_EQ(img.at(11, 3), kWhite);
}

// The button's press ink: a disc far larger than the button, clipped to its rounded rectangle,
// lets the corners outside the arc show what lies below.
TEST_F(ClipTest, RoundedClipCutsTheCornersOfWhatItHolds) {
  OpList ops;
  ops.add(FillRRectOp{{{8, 8}, {56, 40}}, 8, kBlue});
  ops.add(ClipRRectOp{{{8, 8}, {56, 40}}, 8});
  // The disc of radius 200 covers the whole picture, so the clip alone shapes it. Pixels (8, 8)
  // and (55, 39) lie outside the radius-8 arc of both the clip and the blue fill, so they stay
  // white.
  ops.add(FillCircleOp{{20, 20}, 200, kRed});
  ops.pop();
  ops.add(FillRRectOp{{{0, 44}, {4, 48}}, 0, kBlack});  // after the pop: unclipped
  Image img = render(ops, {64, 48});
  EXPECT_EQ(img.at(8, 8), kWhite);
  EXPECT_EQ(img.at(55, 39), kWhite);
  EXPECT_EQ(img.at(9, 24), kRed);
  EXPECT_EQ(img.at(32, 8), kRed);
  EXPECT_EQ(img.at(7, 24), kWhite);
  // Black at (1, 45) shows that the pop ended the clip.
  EXPECT_EQ(img.at(1, 45), kBlack);
}

TEST_F(ClipTest, TranslucentInkClippedToRoundedRectBlendsInLinearLight) {
  const Color ink{204, 204, 204, 178};
  const Color button{63, 81, 181, 255};
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {40, 30}}, 4, button});
  ops.add(ClipRRectOp{{{0, 0}, {40, 30}}, 4});
  ops.add(FillCircleOp{{20, 15}, 10, ink});
  ops.pop();
  Image img = render(ops, {40, 30});
  // The ink's alpha is 178, so the centre pixel must be the ink blended over the button. Pixel (2,
  // 15) lies 18 px from the disc centre, beyond its radius of 10, so it keeps the plain button
  // colour.
  EXPECT_TRUE(near(img.at(20, 15), over(ink, button)));
  EXPECT_EQ(img.at(2, 15), button);
  EXPECT_EQ(img.at(0, 0), kWhite);
}

TEST_F(ClipTest, RoundedClipInsideRoundedClipKeepsTheOuterBounds) {
  OpList ops;
  ops.add(ClipRRectOp{{{0, 0}, {20, 20}}, 4});
  // The two clips intersect to [10, 20) on both axes. Pixel (10, 10) falls in the inner clip's
  // radius-6 corner, so it stays white.
  ops.add(ClipRRectOp{{{10, 10}, {40, 40}}, 6});
  ops.add(FillRRectOp{{{0, 0}, {40, 40}}, 0, kRed});
  Image img = render(ops, {40, 40});
  EXPECT_EQ(img.at(15, 15), kRed);
  EXPECT_EQ(img.at(10, 10), kWhite);  // the inner clip's rounded corner
  EXPECT_EQ(img.at(25, 15), kWhite);  // beyond the outer clip
  EXPECT_EQ(img.at(15, 25), kWhite);
}

TEST_F(ClipTest, EmptyClipLetsNothingThrough) {
  OpList ops;
  // The min corner lies beyond the max corner, so the clip is empty and the fill must draw
  // nothing.
  ops.add(ClipRectOp{{{10, 10}, {5, 5}}});
  ops.add(FillRRectOp{{{0, 0}, {20, 20}}, 0, kRed});
  Image img = render(ops, {20, 20});
  EXPECT_TRUE(exactly(img, kRed, [](int, int) { return false; }));
}

TEST_F(ClipTest, InputAndSemanticOpsDrawNothing) {
  OpList ops;
  ops.add(InputAreaOp{{{0, 0}, {10, 10}}, Role::Button, true});
  ops.add(PointerHandlerOp{nullptr, {{0, 0}, {10, 10}}, 0});
  ops.add(KeyHandlerOp{});
  ops.add(FocusRequestOp{});
  ops.add(InvalidateOp{});
  ops.addSemanticLabel("Connect");
  Image img = render(ops, {10, 10});
  EXPECT_TRUE(exactly(img, kRed, [](int, int) { return false; }));
  // These ops draw no pixels, and the renderer counts no quads for the frame.
  EXPECT_EQ(renderer->lastFrame().quads, 0);
}

}  // namespace
}  // namespace ui::test
