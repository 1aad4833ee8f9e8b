// The X server dies under the program at any moment of its start-up: from before the window
// exists, through its creation, mapping and the GPU's start, to after the first frame. Every
// moment must end the same way: one dated line on standard error and status 1.
#include <gtest/gtest.h>

#include <thread>

#include "system/fatal_line.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::Program;

constexpr int kMoments = 20;

// How long this build takes from its start until its first frame shows (the window's corner,
// which only a frame paints, turns white) on a fresh server.
std::chrono::milliseconds startUpTime() {
  auto x = harness::Xvfb::start();
  if (!x) return 0ms;
  auto begin = std::chrono::steady_clock::now();
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}});
  auto w = harness::waitForWindow(x->display(), p.pid(), 60s);
  if (!w) return 0ms;
  harness::Image shot = harness::waitForPixel(x->display(), *w, 0, 0, harness::white, 60s);
  if (shot.at(0, 0) != harness::white) return 0ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
}

TEST(ServerLoss, AtEveryMomentOfStartUpGivesOneFatalLineAndStatus1) {
  const std::chrono::milliseconds firstFrame = startUpTime();
  ASSERT_GT(firstFrame.count(), 0) << "the program never drew a first frame";
  // Evenly spaced from the program's start to a quarter past its first frame.
  const auto span = firstFrame * 5 / 4;
  for (int i = 0; i < kMoments; ++i) {
    const auto moment = span * i / (kMoments - 1);
    SCOPED_TRACE("server killed " + std::to_string(moment.count()) + " ms after the start (first frame at " +
                 std::to_string(firstFrame.count()) + " ms)");
    auto x = harness::Xvfb::start();
    ASSERT_TRUE(x);
    Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}});
    ASSERT_TRUE(p.started());
    std::this_thread::sleep_for(moment);
    x->kill();
    EXPECT_EQ(p.waitExit(60s), 1) << p.stderrText();
    std::string err = p.stderrText();
    auto text = harness::fatalText(err);
    EXPECT_TRUE(text) << "standard error: \"" << err << "\"";
    if (!text) continue;
    // Before the connection stands the open fails; after, the connection is lost.
    const std::string name = "\"" + x->name() + "\"";
    EXPECT_TRUE(harness::startsWith(*text, "XOpenDisplay failed: cannot open display " + name) ||
                harness::startsWith(*text, "X connection to " + name + " lost: "))
        << err;
  }
}

}  // namespace
