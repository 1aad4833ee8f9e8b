// A steady frame of the program, through its own `loop`: the greeting label and the Connect
// button laid out into one list, the list handed to the input router, and (for the drawn
// variants) drawn by the GPU renderer on an offscreen target. Reports heap allocations per frame
// beside the time.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/driver.h"
#include "gpu/offscreen.h"
#include "support/alloc_counter.h"
#include "gpu/gl/gl_renderer.h"
#include "input/router.h"
#include "ui/window.h"

std::optional<ui::Error> loop(ui::Window& w);  // main.cpp, linked in without its main

namespace {

// Drives the program's own `loop` as the UI thread would, without a window system: it yields the
// window-handle event, then frame events, each answered by a submission that the input router
// takes (and, where a renderer is given, that is drawn), until the benchmark has its samples.
class BenchDriver final : public ui::detail::WindowDriver, ui::detail::FrameSink {
 public:
  BenchDriver(benchmark::State& state, ui::Size size, ui::gpu::Renderer* renderer)
      : state_(state), size_(size), renderer_(renderer) {}

  ui::Event nextEvent() override {
    if (!opened_) {
      opened_ = true;
      return ui::WindowHandleEvent{std::uintptr_t(1)};
    }
    if (failed_) return ui::DestroyEvent{ui::Error{"drawing failed"}};
    // Warm the shaper's caches, the list and the atlas before the samples start.
    if (warmup_ > 0) {
      --warmup_;
    } else {
      if (!sampling_) {
        sampling_ = true;
        before_ = test::allocationsOnThisThread();
      }
      if (!state_.KeepRunning()) return ui::DestroyEvent{};
    }
    ui::FrameEvent e;
    e.now = ui::Time{} + std::chrono::hours(1) + std::chrono::milliseconds(16 * frames_++);
    e.size = size_;
    e.queue = &router_;
    e.sink = this;
    return e;
  }

  void submit(ui::OpList& ops) override {
    if (renderer_) {
      failed_ = !renderer_->draw(ops, size_).has_value();
      glFinish();  // count the drawing itself, not only its submission
    }
    benchmark::DoNotOptimize(router_.frame(ops));
  }

  std::size_t allocationsBefore() const { return before_; }
  bool failed() const { return failed_; }

 private:
  benchmark::State& state_;
  ui::Size size_;
  ui::gpu::Renderer* renderer_;
  ui::input::Router router_;
  bool opened_ = false, failed_ = false;
  int warmup_ = 50;
  std::int64_t frames_ = 0;
  std::size_t before_ = 0;
  bool sampling_ = false;
};

void runLoop(benchmark::State& state, ui::Size size, ui::gpu::Renderer* renderer) {
  auto driver = std::make_unique<BenchDriver>(state, size, renderer);
  BenchDriver& d = *driver;
  ui::Window w(std::move(driver));
  std::optional<ui::Error> err = loop(w);
  if (err) state.SkipWithError(err->text.c_str());
  state.counters["allocs/frame"] =
      benchmark::Counter(double(test::allocationsOnThisThread() - d.allocationsBefore()) / double(std::max<std::int64_t>(state.iterations(), 1)));
}

// A steady frame of `loop`: greeting and button laid out into the one list, the router taking it.
void BM_SteadyFrameLayout(benchmark::State& state) { runLoop(state, {800, 600}, nullptr); }
BENCHMARK(BM_SteadyFrameLayout);

// The same frame drawn by the GPU renderer on an offscreen target.
void BM_SteadyFrameDrawn(benchmark::State& state) {
  const ui::Size size{int(state.range(0)), int(state.range(1))};
  auto offscreen = ui::test::Offscreen::create(size);
  if (!offscreen) {
    state.SkipWithError(offscreen.error().text.c_str());
    return;
  }
  auto renderer = ui::gpu::GlRenderer::create();
  if (!renderer) {
    state.SkipWithError(renderer.error().text.c_str());
    return;
  }
  runLoop(state, size, renderer->get());
  renderer->reset();  // its GL objects go while the context still stands
}
BENCHMARK(BM_SteadyFrameDrawn)
    ->Args({800, 600})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
