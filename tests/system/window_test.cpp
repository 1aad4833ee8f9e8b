// The real program under a private X server: how its window opens, looks and closes, and how it
// ends when the window system fails it.
#include <gtest/gtest.h>

#include <cctype>

#include "system/fatal_line.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::fatalText;
using harness::Program;
using harness::startsWith;

struct Running {
  std::unique_ptr<harness::Xvfb> x;
  std::optional<Program> program;
  Window window = 0;
};

// A server (with Xft.dpi set when dpi > 0) and the program shown on it.
Running startShown(int dpi = 0, std::map<std::string, std::string> env = {}) {
  Running r;
  r.x = harness::Xvfb::start();
  if (!r.x) {
    ADD_FAILURE() << "Xvfb did not start";
    return r;
  }
  if (dpi > 0) r.x->setDpi(dpi);
  env["DISPLAY"] = r.x->name();
  r.program.emplace(Program::start(harness::vurelPath(), env));
  if (!r.program->started()) {
    ADD_FAILURE() << "vurel did not start";
    return r;
  }
  auto w = harness::waitForWindow(r.x->display(), r.program->pid(), 20s);
  if (!w) {
    ADD_FAILURE() << "no window; stderr: " << r.program->stderrText();
    return r;
  }
  r.window = *w;
  return r;
}

struct SizeCase {
  int dpi;  // 0: no Xft.dpi at all
  harness::WindowSize client;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.dpi << " dpi"; }

class OpeningSize : public testing::TestWithParam<SizeCase> {};

TEST_P(OpeningSize, ClientAreaIs800By600DpAtTheDisplayDpi) {
  Running r = startShown(GetParam().dpi);
  ASSERT_NE(r.window, 0u);
  // The window is shown already sized and titled.
  EXPECT_EQ(harness::clientSize(r.x->display(), r.window), GetParam().client);
  EXPECT_EQ(harness::title(r.x->display(), r.window), "vurel");
}

INSTANTIATE_TEST_SUITE_P(Dpi, OpeningSize,
                         testing::Values(SizeCase{0, {800, 600}}, SizeCase{96, {800, 600}},
                                         SizeCase{120, {1000, 750}}, SizeCase{144, {1200, 900}}),
                         [](const auto& info) { return "dpi" + std::to_string(info.param.dpi); });

TEST(Window, WhereNothingIsDrawnItIsWhite) {
  Running r = startShown(0, {{"VUREL_DEBUG_FRAMES", "1"}});
  ASSERT_NE(r.window, 0u);
  ASSERT_TRUE(r.program->waitForStderr("frame 0 ", 20s)) << r.program->stderrText();
  // The first frame has been drawn by now; give the presentation a moment to land.
  harness::Image shot = harness::waitForPixel(r.x->display(), r.window, 0, 0, harness::white, 20s);
  harness::savePng(shot, harness::outputDir() / "window-96dpi.png");
  ASSERT_EQ(shot.w, 800);
  // The widgets leave the window's corners to the white clear.
  for (harness::Rgb corner : shot.corners()) EXPECT_EQ(corner, harness::white);
}

TEST(Window, ClosingItEndsTheProgramWithStatus0AndNoOutput) {
  Running r = startShown();
  ASSERT_NE(r.window, 0u);
  harness::waitForPixel(r.x->display(), r.window, 0, 0, harness::white, 20s);
  harness::sendDelete(r.x->display(), r.window);
  EXPECT_EQ(r.program->waitExit(20s), 0);
  EXPECT_EQ(r.program->stderrText(), "");
}

TEST(Window, FramesFollowResizesWithTheNewSize) {
  Running r = startShown(0, {{"VUREL_DEBUG_FRAMES", "1"}});
  ASSERT_NE(r.window, 0u);
  ASSERT_TRUE(r.program->waitForStderr("frame 0 800x600 repaint\n", 20s)) << r.program->stderrText();
  XResizeWindow(r.x->display(), r.window, 500, 300);
  XSync(r.x->display(), False);
  EXPECT_TRUE(r.program->waitForStderr(" 500x300 repaint\n", 20s)) << r.program->stderrText();
  harness::Image shot = harness::waitForPixel(r.x->display(), r.window, 499, 299, harness::white, 20s);
  EXPECT_EQ(shot.w, 500);
  for (harness::Rgb corner : shot.corners()) EXPECT_EQ(corner, harness::white);
}

TEST(Window, NoFramesWhileUnmappedAndARepaintWhenShownAgain) {
  Running r = startShown(0, {{"VUREL_DEBUG_FRAMES", "1"}});
  ASSERT_NE(r.window, 0u);
  ASSERT_TRUE(r.program->waitForStderr("frame 0 ", 20s));
  Display* d = r.x->display();
  XUnmapWindow(d, r.window);
  XSync(d, False);
  std::this_thread::sleep_for(300ms);
  std::string before = r.program->stderrText();
  // Exposing an unmapped window does nothing; mapping it again brings exactly the next frame.
  XClearArea(d, r.window, 0, 0, 0, 0, True);
  XSync(d, False);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(r.program->stderrText(), before);
  XMapWindow(d, r.window);
  XSync(d, False);
  EXPECT_TRUE(r.program->waitForStderr("frame 1 800x600 repaint\n", 20s)) << r.program->stderrText();
}

TEST(Window, EachRepaintRequestGivesOneFrame) {
  Running r = startShown(0, {{"VUREL_DEBUG_FRAMES", "1"}});
  ASSERT_NE(r.window, 0u);
  ASSERT_TRUE(r.program->waitForStderr("frame 0 ", 20s));
  Display* d = r.x->display();
  for (int i = 1; i <= 3; ++i) {
    XClearArea(d, r.window, 0, 0, 0, 0, True);
    XSync(d, False);
    ASSERT_TRUE(r.program->waitForStderr("frame " + std::to_string(i) + " ", 20s)) << r.program->stderrText();
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(r.program->stderrText().find("frame 4 "), std::string::npos) << r.program->stderrText();
}

struct NoDisplayCase {
  const char* name;
  std::string display;  // empty: DISPLAY unset
  std::string text;     // how the line goes on after the header
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, GivesOneFatalLineAndStatus1) {
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", GetParam().display}});
  ASSERT_TRUE(p.started());
  EXPECT_EQ(p.waitExit(20s), 1);
  std::string err = p.stderrText();
  auto text = fatalText(err);
  ASSERT_TRUE(text) << err;
  EXPECT_TRUE(startsWith(*text, GetParam().text)) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Window, NoDisplay,
    testing::Values(NoDisplayCase{"unset", "", "XOpenDisplay failed: DISPLAY is not set"},
                    NoDisplayCase{"absent", ":4242", "XOpenDisplay failed: cannot open display \":4242\""},
                    // Control characters in the name are escaped: the line stays one line.
                    NoDisplayCase{"newline", ":4242\nx\ty\x01", "XOpenDisplay failed: cannot open display \":4242\\nx\\ty\\x01\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Window, WithoutStandardErrorAFailureStillEndsWithStatus1) {
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", ""}}, Program::Stderr::Closed);
  ASSERT_TRUE(p.started());
  EXPECT_EQ(p.waitExit(20s), 1);
}

TEST(Window, LosingTheServerGivesOneFatalLineAndStatus1) {
  Running r = startShown();
  ASSERT_NE(r.window, 0u);
  harness::waitForPixel(r.x->display(), r.window, 0, 0, harness::white, 20s);
  r.x->kill();
  EXPECT_EQ(r.program->waitExit(20s), 1);
  std::string err = r.program->stderrText();
  auto text = fatalText(err);
  ASSERT_TRUE(text) << err;
  EXPECT_TRUE(startsWith(*text, "X connection to \"" + r.x->name() + "\" lost: ")) << err;
}

}  // namespace
