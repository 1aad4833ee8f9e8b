// The Connect button in the real program under a private X server: its look, its answer to the
// pointer and the keyboard, and frames that stop once nothing moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "system/process_stats.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::cpuTicks;
using harness::framesDrawn;
using harness::Program;
using harness::Rgb;

constexpr Rgb kPlain{63, 81, 181};
constexpr Rgb kHover{87, 102, 190};
// Inside the button, clear of its centred text.
constexpr int kProbeX = 400, kProbeY = 250;

struct Shown {
  std::unique_ptr<harness::Xvfb> x;
  std::optional<Program> program;
  Window window = 0;
  harness::Image plain;  // the window once it shows the plain button
};

// Runs xdotool against the server; true when it succeeded.
bool xdotool(const Shown& s, const std::string& args) {
  std::string command = "DISPLAY=" + s.x->name() + " xdotool " + args + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The program on a fresh server with its frame log on, the pointer parked outside its window,
// and the plain button drawn.
Shown startShown() {
  Shown s;
  s.x = harness::Xvfb::start();
  if (!s.x) {
    ADD_FAILURE() << "Xvfb did not start";
    return s;
  }
  s.program.emplace(Program::start(harness::vurelPath(), {{"DISPLAY", s.x->name()}, {"VUREL_DEBUG_FRAMES", "1"}}));
  auto w = harness::waitForWindow(s.x->display(), s.program->pid(), 20s);
  if (!w || !s.program->waitForStderr("frame 0 ", 20s)) {
    ADD_FAILURE() << "no window or no frame; stderr: " << s.program->stderrText();
    return s;
  }
  s.window = *w;
  if (!xdotool(s, "mousemove 1900 1060")) ADD_FAILURE() << "xdotool failed";
  s.plain = harness::waitForPixel(s.x->display(), s.window, kProbeX, kProbeY, kPlain, 20s);
  return s;
}

std::string windowArg(const Shown& s) { return " --window " + std::to_string(s.window) + " "; }

bool greyish(Rgb c) {
  // The light-grey ink over the blue lifts red and green well above the background's.
  return c.r > kHover.r + 40 && c.g > kHover.g + 30 && std::abs(int(c.r) - int(c.g)) < 20;
}

TEST(ConnectButton, CoversTheWindowInTheContrastColourButItsCorners) {
  Shown s = startShown();
  ASSERT_NE(s.window, 0u);
  const harness::Image& shot = s.plain;
  harness::savePng(shot, harness::outputDir() / "button-plain.png");
  ASSERT_EQ(shot.w, 800);
  ASSERT_EQ(shot.h, 600);
  // Around the centre the button is its plain colour; the text "Connect" sits on the centre.
  for (auto [x, y] : {std::pair{kProbeX, kProbeY}, {400, 350}, {300, 300}, {500, 300}, {3, 300}, {796, 300}}) {
    EXPECT_EQ(shot.at(x, y), kPlain) << x << "," << y;
  }
  bool textShows = false;
  for (int x = 370; x < 430; ++x) textShows |= shot.at(x, 300).r > 200 && shot.at(x, 300).b > 200 && shot.at(x, 300).g > 200;
  EXPECT_TRUE(textShows) << "no white text across the centre";
  // The rounded corners leave the corner pixels to what lies below (the white clear).
  for (Rgb corner : shot.corners()) {
    EXPECT_NE(corner, kPlain);
    EXPECT_GT(corner.g, 200) << corner;
  }
  harness::sendDelete(s.x->display(), s.window);
  EXPECT_EQ(s.program->waitExit(10s), 0) << s.program->stderrText();
}

TEST(ConnectButton, HoverPressInkAndThenQuiet) {
  Shown s = startShown();
  ASSERT_NE(s.window, 0u);

  // Before any mouse event over the window, frames come only when asked for (after a moment
  // for any repaint of the opening to land).
  std::this_thread::sleep_for(300ms);
  int before = framesDrawn(*s.program);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(framesDrawn(*s.program), before);

  ASSERT_TRUE(xdotool(s, "mousemove" + windowArg(s) + "200 150"));
  harness::Image hover = harness::waitForPixel(s.x->display(), s.window, kProbeX, kProbeY, kHover, 20s);
  harness::savePng(hover, harness::outputDir() / "button-hover.png");
  EXPECT_EQ(hover.at(kProbeX, kProbeY), kHover);

  // While the button is held the ink grows and fades in to its full strength, then stays; a slow
  // machine (a sanitizer build) only takes longer to get there.
  ASSERT_TRUE(xdotool(s, "mousedown 1"));
  harness::Image pressed = harness::waitForImage(
      s.x->display(), s.window, [](const harness::Image& img) { return greyish(img.at(200, 150)); }, 20s);
  harness::savePng(pressed, harness::outputDir() / "button-pressed.png");
  EXPECT_TRUE(greyish(pressed.at(200, 150))) << pressed.at(200, 150);

  ASSERT_TRUE(xdotool(s, "mouseup 1"));
  // The ink fades within a second of the release; the pointer still hovers.
  std::this_thread::sleep_for(1500ms);
  harness::Image after = harness::waitForPixel(s.x->display(), s.window, 200, 150, kHover, 20s);
  harness::savePng(after, harness::outputDir() / "button-released.png");
  EXPECT_EQ(after.at(200, 150), kHover);

  // Then nothing asks for frames: none are drawn and the process sleeps.
  const int frames = framesDrawn(*s.program);
  const long ticks = cpuTicks(s.program->pid());
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(framesDrawn(*s.program), frames);
  EXPECT_LE(cpuTicks(s.program->pid()) - ticks, sysconf(_SC_CLK_TCK) / 20) << "more than 5% of a CPU while idle";

  harness::sendDelete(s.x->display(), s.window);
  EXPECT_EQ(s.program->waitExit(10s), 0) << s.program->stderrText();
}

TEST(ConnectButton, HoverEndsWhenThePointerLeavesTheWindow) {
  Shown s = startShown();
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(xdotool(s, "mousemove" + windowArg(s) + "200 150"));
  harness::waitForPixel(s.x->display(), s.window, kProbeX, kProbeY, kHover, 20s);
  ASSERT_TRUE(xdotool(s, "mousemove 1900 1060"));
  harness::Image left = harness::waitForPixel(s.x->display(), s.window, kProbeX, kProbeY, kPlain, 20s);
  EXPECT_EQ(left.at(kProbeX, kProbeY), kPlain);
  harness::sendDelete(s.x->display(), s.window);
  EXPECT_EQ(s.program->waitExit(10s), 0) << s.program->stderrText();
}

TEST(ConnectButton, TabGivesItTheKeyFocus) {
  Shown s = startShown();
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(xdotool(s, "key Tab"));
  harness::Image focused = harness::waitForPixel(s.x->display(), s.window, kProbeX, kProbeY, kHover, 20s);
  harness::savePng(focused, harness::outputDir() / "button-focused.png");
  EXPECT_EQ(focused.at(kProbeX, kProbeY), kHover);
  // Enter clicks it, and a click starts nothing: the program goes on and ends normally.
  ASSERT_TRUE(xdotool(s, "key Return"));
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(s.program->waitExit(0ms));
  harness::sendDelete(s.x->display(), s.window);
  EXPECT_EQ(s.program->waitExit(10s), 0) << s.program->stderrText();
}

}  // namespace
