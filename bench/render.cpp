// CPU cost of drawing one steady frame: the greeting's glyph runs and the button's rounded
// rectangle, with the glyph atlas warm. GPU execution is kept out of the timing.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "gpu/offscreen.h"
#include "support/alloc_counter.h"
#include "gpu/gl/gl_renderer.h"
#include "ui/font.h"
#include "ui/shaper.h"

namespace {

// Records the greeting's two centred lines and the button behind them, like a steady frame.
void recordFrame(ui::OpList& ops, ui::Shaper& shaper, const ui::Font& font, ui::Size size, int px) {
  // Clearing first makes the list hold exactly this one frame; it is recorded once, before the
  // timing starts.
  ops.reset();
  // The rounded rectangle spans the whole target, from the origin to its full size, so it lies
  // behind both lines of text.
  ops.add(ui::FillRRectOp{{{0, 0}, {float(size.w), float(size.h)}}, 4, {63, 81, 181, 255}});
  const std::string_view lines[] = {"vurel gets an UI?", "Frame 1234"};
  std::vector<ui::GlyphPosition> glyphs;
  // The first line's baseline sits one pixel size below the top.
  int baseline = px;
  for (std::string_view line : lines) {
    glyphs.clear();
    std::int32_t pen = 0;
    for (const ui::ShapedGlyph& g : shaper.shape(line, {"", ui::FontStyle::Regular, ui::FontWeight::Light}, px)) {
      // The pen advances in the shaper's 64ths of a pixel, and each glyph's x is the pen plus its
      // own offset.
      glyphs.push_back({g.glyph, pen + g.xOffset64, baseline});
      pen += g.advance64;
    }
    // Centres the line: at 800 pixels wide, 800 * 64 = 51200, so a line whose pen ends at 30000
    // starts at (51200 - 30000) / 2 = 10600, about 165.6 pixels in.
    const std::int32_t left = (size.w * 64 - pen) / 2;
    for (auto& g : glyphs) g.x64 += left;
    ops.addGlyphs(&font, px, {127, 0, 0, 255}, glyphs);
    // Line spacing is six fifths of the size in whole pixels: 115 at 96 px and 230 at 192 px.
    baseline += px * 6 / 5;
  }
}

void BM_DrawSteadyFrame(benchmark::State& state) {
  const ui::Size size{int(state.range(0)), int(state.range(1))};
  const int px = int(state.range(2));
  auto faces = ui::builtinCollection();
  if (faces.empty()) {
    state.SkipWithError("no built-in faces");
    return;
  }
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
  ui::ShaperConfig config;
  // Without installed fonts, only the built-in faces shape the text, so the glyphs do not depend
  // on the machine.
  config.noInstalledFonts = true;
  config.collection.assign(faces.begin(), faces.end());
  ui::Shaper shaper(std::move(config));
  ui::OpList ops;
  recordFrame(ops, shaper, *faces[0].font, size, px);
  // Three untimed draws fill the glyph atlas. The final glFinish waits for the GPU, so that
  // warm-up work does not spill into the first sample.
  for (int warm = 0; warm < 3; ++warm) (void)(*renderer)->draw(ops, size);
  glFinish();

  std::size_t allocated = 0;
  for (auto _ : state) {
    // Only the draw call is counted, not the wait that follows it.
    const std::size_t before = test::allocationsOnThisThread();
    auto drawn = (*renderer)->draw(ops, size);
    allocated += test::allocationsOnThisThread() - before;
    if (!drawn) {
      state.SkipWithError(drawn.error().text.c_str());
      break;
    }
    // The wait is kept out of the timing, yet each iteration still starts with an idle GPU, so
    // queued work cannot pile up across samples.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  // These figures describe the last iteration's draw.
  const auto& last = (*renderer)->lastFrame();
  state.counters["quads"] = last.quads;
  state.counters["drawCalls"] = last.drawCalls;
  state.counters["glyphUploads"] = double(last.glyphUploads);
  // kAvgIterations divides the total by the number of iterations, giving allocations per frame.
  state.counters["allocs/frame"] = benchmark::Counter(double(allocated), benchmark::Counter::kAvgIterations);
  renderer->reset();
}

// Two cases: 800x600 at 96 px, and 3840x2160 at 192 px.
BENCHMARK(BM_DrawSteadyFrame)->Args({800, 600, 96})->Args({3840, 2160, 192})->Unit(benchmark::kMicrosecond);

}  // namespace
