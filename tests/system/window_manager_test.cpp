// The program under a real window manager: minimised and restored, closed through the manager,
// and resized thousands of times, from 1 by 1 to larger than the screen.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>

#include "system/process_stats.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/storm_size.h"
#include "system/window_manager.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::Program;

constexpr harness::Rgb kButton{63, 81, 181};

struct Managed {
  std::unique_ptr<harness::Xvfb> x;
  std::unique_ptr<harness::WindowManager> wm;
  std::optional<Program> program;
  Window window = 0;
  std::string id;  // the window's id for xdotool and wmctrl
};

// A server with openbox and the program on it, its frame log on and its first frame drawn.
Managed startManaged() {
  Managed m;
  m.x = harness::Xvfb::start();
  if (!m.x) {
    ADD_FAILURE() << "Xvfb did not start";
    return m;
  }
  m.wm = harness::WindowManager::start(*m.x);
  if (!m.wm) {
    ADD_FAILURE() << "openbox did not start";
    return m;
  }
  m.program.emplace(Program::start(harness::vurelPath(), {{"DISPLAY", m.x->name()}, {"VUREL_DEBUG_FRAMES", "1"}}));
  auto w = harness::waitForWindow(m.x->display(), m.program->pid(), 20s);
  if (!w) {
    ADD_FAILURE() << "no window; stderr: " << m.program->stderrText();
    return m;
  }
  if (!m.program->waitForStderr("frame 0 ", 20s)) {
    ADD_FAILURE() << "no frame; stderr: " << m.program->stderrText();
    return m;
  }
  m.window = *w;
  m.id = std::to_string(*w);
  // The pointer well away, so that hovering asks for no frames.
  harness::onDisplay(*m.x, "xdotool mousemove 1900 1060");
  return m;
}

// Waits until the frame count stops rising; the count then.
long settledFrames(const Program& p) {
  long frames = harness::framesDrawn(p);
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(300ms);
    long now = harness::framesDrawn(p);
    if (now == frames) break;
    frames = now;
  }
  return frames;
}

TEST(WindowManager, NoFramesWhileMinimisedAndTheCountResumesOnRestore) {
  Managed m = startManaged();
  ASSERT_NE(m.window, 0u);
  const long before = settledFrames(*m.program);
  ASSERT_TRUE(harness::onDisplay(*m.x, "xdotool windowminimize --sync " + m.id));
  const long minimised = settledFrames(*m.program);
  // Asking a minimised window to repaint draws nothing either.
  XClearArea(m.x->display(), m.window, 0, 0, 0, 0, True);
  XSync(m.x->display(), False);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(harness::framesDrawn(*m.program), minimised) << m.program->stderrText();
  EXPECT_LE(minimised, before + 1) << m.program->stderrText();

  ASSERT_TRUE(harness::onDisplay(*m.x, "xdotool windowactivate --sync " + m.id));
  // The next frame carries the count that follows the last one drawn.
  EXPECT_TRUE(m.program->waitForStderr("frame " + std::to_string(minimised) + " ", 20s)) << m.program->stderrText();
  EXPECT_EQ(harness::lastFrame(*m.program), minimised) << m.program->stderrText();
  harness::Image shot = harness::waitForPixel(m.x->display(), m.window, 400, 250, kButton, 20s);
  EXPECT_EQ(shot.at(400, 250), kButton);
}

TEST(WindowManager, ClosingThroughTheManagerEndsWithStatus0) {
  Managed m = startManaged();
  ASSERT_NE(m.window, 0u);
  ASSERT_TRUE(harness::onDisplay(*m.x, "wmctrl -i -c " + m.id));
  EXPECT_EQ(m.program->waitExit(20s), 0) << m.program->stderrText();
  std::istringstream lines(m.program->stderrText());
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("frame ", 0), 0u) << line;
}

TEST(WindowManager, AfterAResizeStormItStillDrawsAtTheFinalSize) {
  Managed m = startManaged();
  ASSERT_NE(m.window, 0u);
  Display* d = m.x->display();
  std::minstd_rand random(7);
  std::uniform_int_distribution<int> side(1, 3000);  // the screen is 1920 by 1080
  const int sizes = harness::stormCount(2000, 20000);
  for (int i = 0; i < sizes; ++i) {
    unsigned w = 1, h = 1;  // every tenth is 1 by 1
    if (i % 10 != 0) {
      w = unsigned(side(random));
      h = unsigned(side(random));
    }
    XResizeWindow(d, m.window, w, h);
    if (i % 100 == 0) XSync(d, False);
  }
  XResizeWindow(d, m.window, 640, 480);
  XSync(d, False);
  ASSERT_TRUE(m.program->waitForStderr(" 640x480 repaint\n", 60s)) << "no frame at the final size";
  settledFrames(*m.program);
  const std::string log = m.program->stderrText();
  const std::string lastLine = log.substr(log.rfind("frame "));
  EXPECT_NE(lastLine.find(" 640x480 "), std::string::npos) << lastLine;
  EXPECT_FALSE(m.program->waitExit(0ms));
  harness::Image shot = harness::waitForImage(
      d, m.window,
      [](const harness::Image& img) {
        return img.w == 640 && img.at(320, 200) == kButton && img.at(639, 479) == harness::white;
      },
      20s);
  harness::savePng(shot, harness::outputDir() / "after-resize-storm.png");
  ASSERT_EQ(shot.w, 640);
  ASSERT_EQ(shot.h, 480);
  EXPECT_EQ(shot.at(320, 200), kButton);
  for (harness::Rgb corner : shot.corners()) EXPECT_EQ(corner, harness::white);
  harness::sendDelete(d, m.window);
  EXPECT_EQ(m.program->waitExit(20s), 0);
}

}  // namespace
