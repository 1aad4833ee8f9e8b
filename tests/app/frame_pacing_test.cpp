// When the UI thread makes frame events.
#include <gtest/gtest.h>

#include "app/frame_pacing.h"

namespace {

using ui::Stage;
using ui::detail::FrameKind;
using ui::detail::FramePacing;

// Both sides are non-zero, so this size never blocks a frame.
constexpr ui::Size shown{800, 600};

// A fresh pacing has nothing pending, so even a running stage gets no frame.
TEST(FramePacing, NothingAskedNoFrame) {
  FramePacing p;
  EXPECT_EQ(p.frameNow(shown, Stage::Running), std::nullopt);
}

TEST(FramePacing, ARepaintRequestGivesExactlyOneRepaintFrame) {
  FramePacing p;
  p.repaintRequested();
  p.repaintRequested();  // requests before the frame merge into it
  EXPECT_EQ(p.frameNow(shown, Stage::Running), FrameKind::Repaint);
  // The one frame consumes the request.
  EXPECT_EQ(p.frameNow(shown, Stage::Running), std::nullopt);
}

TEST(FramePacing, ADueRedrawGivesOneFrameAndIsClearedByIt) {
  FramePacing p;
  p.redrawDue();
  EXPECT_EQ(p.frameNow(shown, Stage::Inactive), FrameKind::Redraw);  // inactive still draws
  // Drawing the frame clears the pending redraw.
  EXPECT_FALSE(p.due());
  EXPECT_EQ(p.frameNow(shown, Stage::Inactive), std::nullopt);
}

TEST(FramePacing, ARepaintAndARedrawMakeOneRepaintFrame) {
  FramePacing p;
  p.redrawDue();
  p.repaintRequested();
  // When both are pending, the frame is a Repaint, and that single frame consumes both.
  EXPECT_EQ(p.frameNow(shown, Stage::Running), FrameKind::Repaint);
  EXPECT_EQ(p.frameNow(shown, Stage::Running), std::nullopt);
}

// A case is a size and stage under which frameNow gives no frame; the name labels the case.
struct Blocked {
  const char* name;
  ui::Size size;
  Stage stage;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const Blocked& c, std::ostream* out) { *out << c.name; }

class WhileNoFrameCanCome : public testing::TestWithParam<Blocked> {};

TEST_P(WhileNoFrameCanCome, ARepaintIsDroppedAndADueRedrawWaits) {
  FramePacing p;
  p.repaintRequested();
  p.redrawDue();
  // The pending repaint is thrown away here, while the redraw stays due.
  EXPECT_EQ(p.frameNow(GetParam().size, GetParam().stage), std::nullopt);
  EXPECT_TRUE(p.due());
  // Once frames may come again, the redraw that was due is drawn, as a redraw.
  EXPECT_EQ(p.frameNow(shown, Stage::Running), FrameKind::Redraw);
}

TEST_P(WhileNoFrameCanCome, ARepaintAloneLeavesNothingBehind) {
  FramePacing p;
  p.repaintRequested();
  EXPECT_EQ(p.frameNow(GetParam().size, GetParam().stage), std::nullopt);
  // Nothing was due, so lifting the block brings no frame.
  EXPECT_EQ(p.frameNow(shown, Stage::Running), std::nullopt);
}

// Four blocking cases: a paused stage, no width, no height, and both zero while inactive. The
// lambda turns each case's name into its test suffix.
INSTANTIATE_TEST_SUITE_P(FramePacing, WhileNoFrameCanCome,
                         testing::Values(Blocked{"paused", shown, Stage::Paused},
                                         Blocked{"noWidth", {0, 600}, Stage::Running},
                                         Blocked{"noHeight", {800, 0}, Stage::Running},
                                         Blocked{"empty", {0, 0}, Stage::Inactive}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
