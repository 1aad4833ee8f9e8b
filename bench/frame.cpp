// A steady frame of the program: the greeting label and the Connect button laid out into one
// list, the list handed to the input router, and (for the drawn variants) drawn by the GPU
// renderer on an offscreen target. Reports heap allocations per frame beside the time.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "gpu/offscreen.h"
#include "gpu/renderer.h"
#include "input/router.h"
#include "ui/button.h"
#include "ui/clickable.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

// Counts every heap allocation in the process.
namespace {
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t n, std::size_t align = 0) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// What loop holds for its whole life, and what the UI thread holds beside it.
struct Program {
  ui::Theme th = ui::newTheme();
  ui::OpList ops;
  ui::Clickable connectButton;
  ui::input::Router router;
  std::int64_t frame = 0;

  Program() { th.shaper = std::make_shared<ui::Shaper>(ui::withCollection(ui::builtinCollection())); }

  // One frame of loop, then the router taking the list, as the UI thread does.
  void layout(ui::Size size) {
    ui::FrameEvent e;
    e.now = ui::Time{} + std::chrono::hours(1) + std::chrono::milliseconds(16 * frame);
    e.size = size;
    e.queue = &router;
    ui::Context gtx = ui::newContext(ops, e);
    char count[32];
    std::snprintf(count, sizeof count, "%lld", static_cast<long long>(frame));
    ui::LabelStyle l = ui::h1(th, "vurel gets an UI?\nFrame " + std::string(count));
    l.color = ui::Color{127, 0, 0, 255};
    l.alignment = ui::Alignment::Middle;
    l.layout(gtx);
    ui::button(th, connectButton, "Connect").layout(gtx);
    benchmark::DoNotOptimize(router.frame(ops));
    ++frame;
  }
};

void reportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}

void BM_SteadyFrameLayout(benchmark::State& state) {
  Program p;
  const ui::Size size{800, 600};
  for (int i = 0; i < 50; ++i) p.layout(size);  // warm the shaper's and the list's caches
  const std::uint64_t before = allocations.load();
  for (auto _ : state) p.layout(size);
  reportAllocations(state, before);
}
BENCHMARK(BM_SteadyFrameLayout);

// The button alone, to tell its share of the frame from the label's.
void BM_SteadyButtonLayout(benchmark::State& state) {
  Program p;
  const ui::Size size{800, 600};
  ui::FrameEvent e;
  e.size = size;
  e.queue = &p.router;
  auto frame = [&] {
    ui::Context gtx = ui::newContext(p.ops, e);
    ui::button(p.th, p.connectButton, "Connect").layout(gtx);
    benchmark::DoNotOptimize(p.router.frame(p.ops));
  };
  for (int i = 0; i < 50; ++i) frame();
  const std::uint64_t before = allocations.load();
  for (auto _ : state) frame();
  reportAllocations(state, before);
}
BENCHMARK(BM_SteadyButtonLayout);

void BM_SteadyFrameDrawn(benchmark::State& state) {
  const ui::Size size{int(state.range(0)), int(state.range(1))};
  auto offscreen = ui::test::Offscreen::create(size);
  if (!offscreen) {
    state.SkipWithError(offscreen.error().text.c_str());
    return;
  }
  auto renderer = ui::gpu::Renderer::create();
  if (!renderer) {
    state.SkipWithError(renderer.error().text.c_str());
    return;
  }
  Program p;
  auto frame = [&] {
    p.layout(size);
    auto drawn = (*renderer)->draw(p.ops, size);
    glFinish();  // count the drawing itself, not only its submission
    return drawn.has_value();
  };
  for (int i = 0; i < 20; ++i) frame();
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    if (!frame()) {
      state.SkipWithError("drawing failed");
      break;
    }
  }
  reportAllocations(state, before);
  renderer->reset();  // its GL objects go while the context still stands
}
BENCHMARK(BM_SteadyFrameDrawn)
    ->Args({800, 600})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
