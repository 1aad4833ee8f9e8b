// Process CPU per drawn frame on the real window path: an X window on a private Xvfb, the EGL
// context with its swaps, and the program's own operation list as its `loop` records it. Beside
// it, on the same surface, the floor: a frame that only clears the surface and swaps.
//
// The three kinds of frame are drawn in turn, round after round, so that the machine's noise
// falls on all of them alike. Prints one line per size with the figures and their ratios:
//   window_frame [WxH ...]        (default: 800x600 3840x2160)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/driver.h"
#include "gpu/egl/egl_context.h"
#include "input/router.h"
#include "ui/ops.h"
#include "ui/window.h"
// X11 last: its macros (None, Status ...) clash with the toolkit's names.
#include "system/xvfb.h"

std::optional<ui::Error> loop(ui::Window& w);  // main.cpp, linked in without its main

namespace {

using namespace std::chrono_literals;

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Figures {
  double clear = 0, steady = 0, ink = 0;  // ms of process CPU per frame
};

// Drives the program's `loop` as the UI thread would. The first frames are drawn and presented
// as they come (warming caches); one list is kept as the steady frame, then a press in the middle
// of the button starts its ink, and a list of a frame 250 ms into the press is kept as the ink
// frame. Then, still inside that frame's submission (so both lists and what they refer to are
// alive), the three kinds of frame are measured in turn.
class Driver final : public ui::detail::WindowDriver, ui::detail::FrameSink {
 public:
  Driver(ui::gpu::Context& context, ui::gpu::Renderer& renderer, ui::Size size, int rounds)
      : context_(context), renderer_(renderer), size_(size), rounds_(rounds) {}

  ui::Event nextEvent() override {
    if (!opened_) {
      opened_ = true;
      return ui::WindowHandleEvent{std::uintptr_t(1)};
    }
    if (done_ || error_) return ui::DestroyEvent{error_};
    ui::FrameEvent e;
    e.now = frames_ < kWarmFrames ? start_ + frames_ * 16ms : start_ + kWarmFrames * 16ms + 250ms;
    e.metric = ui::metricForDpi(96);
    e.size = size_;
    e.queue = &router_;
    e.sink = this;
    return e;
  }

  void submit(ui::OpList& ops) override {
    ++frames_;
    // The router takes the list first, as the UI thread does, so that input after it reaches the
    // handlers this list registered.
    router_.frame(ops);
    if (frames_ < kWarmFrames) {
      frame(ops);
    } else if (frames_ == kWarmFrames) {
      frame(ops);
      steady_ = ops;
      ui::input::RawPointer press;
      press.kind = ui::input::PointerKind::Press;
      press.position = {size_.w / 2.0f, size_.h / 2.0f};
      press.button = press.buttons = ui::input::Buttons::Primary;
      press.time = start_ + kWarmFrames * 16ms;
      router_.dispatch(press);
    } else {
      // A couple of ink frames first, so that the pressed look is warm too.
      frame(ops);
      frame(ops);
      measure(ops);
      done_ = true;
    }
  }

  const Figures& figures() const { return figures_; }
  const std::optional<ui::Error>& error() const { return error_; }

 private:
  static constexpr int kWarmFrames = 20;

  void frame(const ui::OpList& ops) {
    if (error_) return;
    if (auto drawn = renderer_.draw(ops, size_); !drawn) error_ = drawn.error();
    else if (auto shown = context_.present(); !shown) error_ = shown.error();
  }

  double timed(const ui::OpList& ops) {
    const double before = processSeconds();
    frame(ops);
    return processSeconds() - before;
  }

  void measure(const ui::OpList& ink) {
    const ui::OpList clear;
    for (int r = 0; r < rounds_ && !error_; ++r) {
      // The order turns each round, so none of the three always follows the same one.
      switch (r % 3) {
        case 0: figures_.clear += timed(clear); figures_.steady += timed(steady_); figures_.ink += timed(ink); break;
        case 1: figures_.steady += timed(steady_); figures_.ink += timed(ink); figures_.clear += timed(clear); break;
        default: figures_.ink += timed(ink); figures_.clear += timed(clear); figures_.steady += timed(steady_); break;
      }
    }
    const double ms = 1000.0 / rounds_;
    figures_ = {figures_.clear * ms, figures_.steady * ms, figures_.ink * ms};
  }

  ui::gpu::Context& context_;
  ui::gpu::Renderer& renderer_;
  ui::Size size_;
  int rounds_;
  ui::input::Router router_;
  ui::Time start_ = ui::Time{} + 1h;
  bool opened_ = false, done_ = false;
  int frames_ = 0;
  ui::OpList steady_;
  Figures figures_;
  std::optional<ui::Error> error_;
};

std::optional<ui::Error> measureSize(Display* display, ui::Size size, int rounds, Figures& out) {
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  ::Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(size.w),
                                        unsigned(size.h), 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  constexpr std::uint32_t eglPlatformX11 = 0x31D5;
  ui::gpu::egl::NativeWindow native{eglPlatformX11, display, std::uintptr_t(window),
                                    std::int32_t(XVisualIDFromVisual(visual))};
  std::optional<ui::Error> err;
  {
    auto context = ui::gpu::egl::newContext(native);
    if (!context) return context.error();
    if (auto fitted = (*context)->fit(size); !fitted) return fitted.error();
    auto renderer = (*context)->newRenderer();
    if (!renderer) return renderer.error();
    auto driver = std::make_unique<Driver>(**context, **renderer, size, rounds);
    Driver& d = *driver;
    ui::Window w(std::move(driver));
    err = loop(w);
    if (!err) err = d.error();
    out = d.figures();
    renderer->reset();  // its GL objects go while the context is current
  }
  XDestroyWindow(display, window);
  XSync(display, False);
  return err;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<ui::Size> sizes;
  for (int i = 1; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT ...]\n", argv[0]);
      return 2;
    }
    sizes.push_back({w, h});
  }
  if (sizes.empty()) sizes = {{800, 600}, {3840, 2160}};
  int maxW = 0, maxH = 0;
  for (ui::Size s : sizes) maxW = std::max(maxW, s.w), maxH = std::max(maxH, s.h);

  auto x = harness::Xvfb::start(std::max(maxW, 640), std::max(maxH, 480));
  if (!x) {
    std::fprintf(stderr, "window_frame: cannot start Xvfb\n");
    return 1;
  }
  Display* display = XOpenDisplay(x->name().c_str());
  if (!display) {
    std::fprintf(stderr, "window_frame: cannot open %s\n", x->name().c_str());
    return 1;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("%-10s %-8s %10s %10s %10s %13s %11s\n", "size", "threads", "clear ms", "steady ms", "ink ms",
              "steady/clear", "ink/steady");
  int status = 0;
  for (ui::Size size : sizes) {
    // About the same wall time per size: fewer rounds where a frame costs more.
    const double pixels = double(size.w) * size.h;
    const int rounds = std::clamp(int(300 * 480000 / pixels), 30, 300);
    Figures f;
    if (auto err = measureSize(display, size, rounds, f)) {
      std::fprintf(stderr, "window_frame: %dx%d: %s\n", size.w, size.h, err->text.c_str());
      status = 1;
      continue;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", size.w, size.h);
    std::printf("%-10s %-8s %10.2f %10.2f %10.2f %13.2f %11.2f\n", name, threads ? threads : "default", f.clear,
                f.steady, f.ink, f.steady / f.clear, f.ink / f.steady);
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return status;
}
