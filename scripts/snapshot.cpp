// Runs vurel on a private X server for a few seconds, saves a screenshot of its window, closes the
// window as a window manager would, and prints where the PNG is. For machines without a display;
// scripts/run builds and starts it.
//
//   snapshot VUREL PNG [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VUREL PNG [SECONDS]\n", argv[0]);
    return 2;
  }
  std::string vurel = argv[1], png = argv[2];
  int seconds = argc > 3 ? std::atoi(argv[3]) : 3;

  auto x = harness::Xvfb::start(1280, 800);
  if (!x) {
    std::fprintf(stderr, "snapshot: Xvfb did not start\n");
    return 1;
  }
  auto program = harness::Program::start(vurel, {{"DISPLAY", x->name()}});
  auto window = harness::waitForWindow(x->display(), program.pid(), 20s);
  if (!window) {
    auto status = program.waitExit(5s);
    std::fprintf(stderr, "snapshot: vurel showed no window (exit status %d)\n%s", status.value_or(-1),
                 program.stderrText().c_str());
    return 1;
  }
  std::printf("vurel is running on Xvfb %s; taking a screenshot in %d s\n", x->name().c_str(), seconds);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  harness::Image shot = harness::capture(x->display(), *window);
  bool saved = harness::savePng(shot, png);
  harness::sendDelete(x->display(), *window);
  auto status = program.waitExit(20s);
  std::fputs(program.stderrText().c_str(), stderr);
  if (!saved) {
    std::fprintf(stderr, "snapshot: could not write %s\n", png.c_str());
    return 1;
  }
  std::printf("window closed, vurel exited with status %d\nscreenshot: %s\n", status.value_or(-1), png.c_str());
  return status.value_or(1);
}
