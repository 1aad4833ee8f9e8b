// A window made larger than the GPU's largest surface (16384 pixels on Mesa's software
// renderer): the program must not leave a stale picture there without a word. It either draws
// the new size or ends with one fatal line.
#include <gtest/gtest.h>

#include "system/fatal_line.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::Program;

constexpr harness::Rgb kButton{63, 81, 181};

TEST(OversizeWindow, IsDrawnOrEndsWithOneFatalLine) {
  auto x = harness::Xvfb::start();
  ASSERT_TRUE(x);
  Display* d = x->display();
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}, {"VUREL_DEBUG_FRAMES", "1"}});
  auto w = harness::waitForWindow(d, p.pid(), 20s);
  ASSERT_TRUE(w) << p.stderrText();
  ASSERT_TRUE(p.waitForStderr("frame 0 ", 20s));
  // Taller than before as well, so that a stale picture shows below the old height.
  XResizeWindow(d, *w, 17000, 900);
  XSync(d, False);
  p.waitForStderr("17000x900", 20s);
  auto drawn = [](const harness::Image& img) {
    return img.w == 17000 && img.at(0, 0) == harness::white && img.at(500, 800) == kButton &&
           img.at(16900, 800) == kButton;
  };
  // Whichever comes first: the picture at the new size, or the end of the program.
  harness::Image shot;
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    if (auto status = p.waitExit(100ms)) {
      EXPECT_EQ(*status, 1);
      std::string out = p.stderrText();
      // The frame log's lines come first; the last line is the fatal one.
      std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
      auto text = harness::fatalText(last);
      ASSERT_TRUE(text) << out;
      EXPECT_EQ(*text, "gpu: the window's client area of 17000x900 pixels is larger than the 16384 the GPU can draw");
      return;
    }
    shot = harness::capture(d, *w);
    if (drawn(shot)) return;
  }
  ADD_FAILURE() << "neither drawn nor ended; at (500, 800): " << shot.at(500, 800);
}

}  // namespace
