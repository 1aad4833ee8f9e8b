// The text shaper's costs: what one steady frame pays to shape the greeting and "Connect" (warm
// caches), what a new frame count costs, and what set-up adds before the window opens.
#include <benchmark/benchmark.h>

#include <string>

#include "font/builtin_data.h"
#include "font/ft_font.h"
#include "font/installed_fonts.h"
#include "ui/shaper.h"

namespace {

const ui::FontRequest greetingRequest{"", ui::FontStyle::Regular, ui::FontWeight::Light};
const ui::FontRequest buttonRequest{"", ui::FontStyle::Regular, ui::FontWeight::Normal};

// What the window task pays before the first wait in a fresh process: parsing the twelve faces
// and the shaper's set-up (the installed fonts wait until a character needs them). Once per
// process, so one iteration.
void BM_FirstSetUp(benchmark::State& state) {
  for (auto _ : state) {
    ui::Shaper shaper(withCollection(ui::builtinCollection()));
    benchmark::DoNotOptimize(&shaper);
  }
}
BENCHMARK(BM_FirstSetUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParseBuiltinFaces(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& file : ui::font::embeddedFonts()) {
      auto font = ui::font::FtFont::fromMemory(file.data, file.fileName);
      benchmark::DoNotOptimize(font);
    }
  }
}
BENCHMARK(BM_ParseBuiltinFaces)->Unit(benchmark::kMillisecond);

void BM_InstalledFontScan(benchmark::State& state) {
  std::size_t fonts = 0;
  for (auto _ : state) fonts = ui::font::scanInstalledFonts()->fonts().size();
  state.counters["fonts"] = double(fonts);
}
BENCHMARK(BM_InstalledFontScan)->Unit(benchmark::kMillisecond);

// Set-up of a further shaper: the font map over the (shared) scan and collection.
void BM_ShaperSetUp(benchmark::State& state) {
  for (auto _ : state) {
    ui::Shaper shaper(withCollection(ui::builtinCollection()));
    benchmark::DoNotOptimize(&shaper);
  }
}
BENCHMARK(BM_ShaperSetUp)->Unit(benchmark::kMicrosecond);

void BM_ShapeConnectWarm(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  shaper.shape("Connect", buttonRequest, 14);
  for (auto _ : state) benchmark::DoNotOptimize(shaper.shape("Connect", buttonRequest, 14).data());
}
BENCHMARK(BM_ShapeConnectWarm);

void BM_ShapeGreetingWarm(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  shaper.shape("vurel gets an UI?", greetingRequest, 96);
  shaper.shape("Frame 1234", greetingRequest, 96);
  for (auto _ : state) {
    benchmark::DoNotOptimize(shaper.shape("vurel gets an UI?", greetingRequest, 96).data());
    benchmark::DoNotOptimize(shaper.shape("Frame 1234", greetingRequest, 96).data());
  }
}
BENCHMARK(BM_ShapeGreetingWarm);

// Every frame brings a new count: shaped afresh, with face choices from the cache.
void BM_ShapeNewFrameCount(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  shaper.shape("Frame 0123456789", greetingRequest, 96);
  long frame = 0;
  std::string text;
  for (auto _ : state) {
    text = "Frame " + std::to_string(frame++);
    benchmark::DoNotOptimize(shaper.shape(text, greetingRequest, 96).data());
  }
}
BENCHMARK(BM_ShapeNewFrameCount);

void BM_RasterizeGlyph(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const auto g = shaper.shape("g", greetingRequest, 96)[0];
  for (auto _ : state) benchmark::DoNotOptimize(g.font->rasterize(g.glyph, 96, 17));
}
BENCHMARK(BM_RasterizeGlyph);

}  // namespace

namespace {

// A glyph's ink bounds, which the label's clip needs, against drawing the glyph to find them: at
// the greeting's size and at a huge one, where drawing costs seconds for a line of text.
void BM_InkBounds(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const auto g = shaper.shape("W", greetingRequest, 96)[0];
  const int px = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(g.font->inkBounds(g.glyph, px));
}
BENCHMARK(BM_InkBounds)->Arg(96)->Arg(6000)->Unit(benchmark::kMicrosecond);

void BM_InkByRasterising(benchmark::State& state) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const auto g = shaper.shape("W", greetingRequest, 96)[0];
  const int px = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(g.font->rasterize(g.glyph, px, 0));
}
BENCHMARK(BM_InkByRasterising)->Arg(96)->Arg(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
