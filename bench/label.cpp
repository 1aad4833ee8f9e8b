// A steady frame of the greeting label: layout and recording with warm caches, as every frame
// after the first does it. Reports the heap allocations made per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "support/alloc_counter.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace {

ui::Theme& theme() {
  static ui::Theme th = [] {
    ui::Theme t = ui::newTheme();
    t.shaper = std::make_shared<ui::Shaper>(ui::withCollection(ui::builtinCollection()));
    return t;
  }();
  return th;
}

// One frame: format the count, style the label, lay it out into the cleared list.
void frame(ui::OpList& ops, std::int64_t count, ui::Size client) {
  ops.reset();
  ui::Context gtx;
  gtx.constraints = {client, client};
  gtx.ops = &ops;
  char greeting[64];
  std::snprintf(greeting, sizeof greeting, "vurel gets an UI?\nFrame %lld", static_cast<long long>(count));
  ui::LabelStyle l = ui::h1(theme(), greeting);
  l.color = ui::Color{127, 0, 0, 255};
  l.alignment = ui::Alignment::Middle;
  benchmark::DoNotOptimize(l.layout(gtx));
}

void run(benchmark::State& state, bool sameCount) {
  ui::OpList ops;
  const ui::Size client{800, 600};
  std::int64_t count = 0;
  // Warm every cache, past the shaper's 256 texts so that new counts take over old entries.
  for (int i = 0; i < 300; ++i) frame(ops, count++, client);
  const std::size_t before = test::allocationsOnThisThread();
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame(ops, sameCount ? count : count++, client);
    ++frames;
  }
  state.counters["allocs/frame"] = double(test::allocationsOnThisThread() - before) / double(frames ? frames : 1);
}

// Every frame shows the next count, as the program does.
void BM_GreetingFrame(benchmark::State& state) { run(state, false); }
// The same text again: only the layout and the recording are left.
void BM_GreetingFrameSameText(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_GreetingFrame);
BENCHMARK(BM_GreetingFrameSameText);

}  // namespace

namespace {

// A long paragraph of right-to-left words in a narrow label: one line per word or two. The shaper
// gives right-to-left runs in visual order, so the line's glyphs are not in byte order; finding
// them must not cost a pass over the whole paragraph per line.
void BM_RightToLeftNarrowParagraph(benchmark::State& state) {
  std::string text;
  while (text.size() < std::size_t(state.range(0))) text += "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ";  // a Hebrew word
  ui::OpList ops;
  ui::Context gtx;
  gtx.constraints = {{0, 0}, {40, 1 << 30}};
  gtx.ops = &ops;
  ui::LabelStyle l = ui::h1(theme(), text);
  l.textSize = 16;
  for (auto _ : state) {
    ops.reset();
    benchmark::DoNotOptimize(l.layout(gtx));
  }
  state.SetComplexityN(state.range(0));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_RightToLeftNarrowParagraph)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
