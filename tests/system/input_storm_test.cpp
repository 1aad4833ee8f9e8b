// Long storms of input at the real program: pointer motions, clicks and keys by the thousand.
// Its memory stays flat through them, and once they stop it draws no more and idles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "system/process_stats.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/storm_size.h"
#include "system/xvfb.h"

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using harness::Program;

// One round of the storm: `motions` pointer moves over the window, with a click every tenth and
// a key (Tab, Return or a letter) every tenth.
void storm(Display* d, int motions) {
  static const KeySym keys[] = {XK_Tab, XK_Return, XK_a, XK_space};
  for (int i = 0; i < motions; ++i) {
    XTestFakeMotionEvent(d, 0, 20 + (i * 37) % 760, 20 + (i * 53) % 560, CurrentTime);
    if (i % 10 == 5) {
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
    }
    if (i % 10 == 7) {
      KeyCode code = XKeysymToKeycode(d, keys[(i / 10) % 4]);
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    // Keep the server's queue, and the program's, from running far ahead of the program.
    if (i % 200 == 0) XSync(d, False);
  }
  XSync(d, False);
}

// Moves the pointer off the window, waits until the program has used no more than 2% of a CPU
// for half a second, and reads its resident memory then.
long restingKb(Display* d, pid_t pid) {
  XTestFakeMotionEvent(d, 0, 1900, 1060, CurrentTime);
  XSync(d, False);
  long ticks = harness::cpuTicks(pid);
  for (int i = 0; i < 120; ++i) {
    std::this_thread::sleep_for(500ms);
    long now = harness::cpuTicks(pid);
    if (now - ticks <= sysconf(_SC_CLK_TCK) / 50) break;
    ticks = now;
  }
  return harness::residentKb(pid);
}

TEST(InputStorm, MemoryStaysFlatAndTheProgramIdlesAfterwards) {
  auto x = harness::Xvfb::start();
  ASSERT_TRUE(x);
  Display* d = x->display();
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}});
  auto w = harness::waitForWindow(d, p.pid(), 20s);
  ASSERT_TRUE(w) << p.stderrText();
  XMoveWindow(d, *w, 0, 0);
  harness::waitForPixel(d, *w, 0, 0, harness::white, 20s);

  // A tenth of the storm first, so that caches and the allocator have settled; memory is read
  // each time the program has caught up and come to rest, with the pointer away.
  const int motions = harness::stormCount(5000, 100000);
  storm(d, motions / 10);
  const long warm = restingKb(d, p.pid());
  std::vector<long> samples{warm};
  for (int round = 0; round < 2; ++round) {
    storm(d, motions * 9 / 20);
    samples.push_back(restingKb(d, p.pid()));
  }
  [[maybe_unused]] const long after = samples.back();
  ASSERT_FALSE(p.waitExit(0ms)) << p.stderrText();
  std::printf("%d motions: VmRSS at rest after a tenth, after 11/20 and after all of the storm (kB):", motions);
  for (long kb : samples) std::printf(" %ld", kb);
  std::printf("\n");
  // Memory: what the storm's last nine tenths added is noise, not a leak per event. Under
  // ThreadSanitizer the process's memory is mostly the sanitizer's own record of its history,
  // which grows with every access; the other builds check this.
#if !defined(__SANITIZE_THREAD__)
  EXPECT_LT(after, warm + warm / 5 + 8 * 1024) << "VmRSS " << warm << " kB after warming, " << after << " kB after";
#endif
  // At rest: at most 5% of a CPU over a second.
  const long ticks = harness::cpuTicks(p.pid());
  std::this_thread::sleep_for(1s);
  EXPECT_LE(harness::cpuTicks(p.pid()) - ticks, sysconf(_SC_CLK_TCK) / 20) << "busy at rest";
  harness::sendDelete(d, *w);
  EXPECT_EQ(p.waitExit(20s), 0) << p.stderrText();
}

}  // namespace
