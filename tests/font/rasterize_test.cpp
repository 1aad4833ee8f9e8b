#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "ui/shaper.h"

namespace {

const ui::Font& regular() { return *ui::builtinCollection()[0].font; }

std::uint32_t glyphOf(ui::Shaper& shaper, const char* ch, int px) {
  return shaper.shape(ch, {}, px)[0].glyph;
}

// Coverage-weighted mean column, in pixels relative to the pen.
double centroidX(const ui::GlyphBitmap& b) {
  double sum = 0, weight = 0;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const double c = b.coverage[std::size_t(y * b.width + x)];
      sum += c * (b.left + x + 0.5);
      weight += c;
    }
  }
  return weight > 0 ? sum / weight : 0;
}

ui::ShaperConfig builtinOnly() {
  ui::ShaperConfig config;
  config.noInstalledFonts = true;
  withCollection(ui::builtinCollection()).apply(config);
  return config;
}

TEST(Rasterize, GlyphIsAntiAliasedAndPlacedOnTheBaseline) {
  ui::Shaper shaper(builtinOnly());
  const auto b = regular().rasterize(glyphOf(shaper, "H", 96), 96, 0);
  ASSERT_GT(b.width, 0);
  ASSERT_EQ(b.coverage.size(), std::size_t(b.width * b.height));
  // H stands on the baseline and reaches about its cap height (0.7 em) above it.
  EXPECT_EQ(b.top - b.height, 0);
  EXPECT_NEAR(b.top, 0.7 * 96, 4);
  EXPECT_GE(b.left, 0);
  EXPECT_LT(b.left, 16);
  const auto [lo, hi] = std::ranges::minmax(b.coverage);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 255);
  EXPECT_TRUE(std::ranges::any_of(b.coverage, [](std::uint8_t c) { return c > 0 && c < 255; }));
}

TEST(Rasterize, SubpixelOffsetMovesTheGlyphRight) {
  ui::Shaper shaper(builtinOnly());
  const std::uint32_t g = glyphOf(shaper, "l", 40);
  const double at0 = centroidX(regular().rasterize(g, 40, 0));
  EXPECT_NEAR(centroidX(regular().rasterize(g, 40, 32)) - at0, 0.5, 0.05);
  EXPECT_NEAR(centroidX(regular().rasterize(g, 40, 16)) - at0, 0.25, 0.05);
}

TEST(Rasterize, MissingGlyphIsAHollowBox) {
  const auto b = regular().rasterize(0, 96, 0);
  ASSERT_GT(b.width, 10);
  ASSERT_GT(b.height, 10);
  auto at = [&](int x, int y) { return b.coverage[std::size_t(y * b.width + x)]; };
  EXPECT_EQ(at(b.width / 2, b.height / 2), 0);  // hollow inside
  int rowInk = 0, colInk = 0;
  for (int x = 0; x < b.width; ++x) rowInk = std::max<int>(rowInk, at(x, b.height / 2));
  for (int y = 0; y < b.height; ++y) colInk = std::max<int>(colInk, at(b.width / 2, y));
  EXPECT_GT(rowInk, 128);  // its left and right sides cross the middle row
  EXPECT_GT(colInk, 128);  // its top and bottom cross the middle column
}

TEST(Rasterize, BadInputsGiveAnEmptyBitmap) {
  ui::Shaper shaper(builtinOnly());
  const std::uint32_t h = glyphOf(shaper, "H", 16);
  const std::uint32_t space = glyphOf(shaper, " ", 16);
  struct Case { std::uint32_t glyph; int px; };
  for (const Case c : {Case{h, 0}, Case{h, -3}, Case{h, 1 << 20}, Case{0xFFFFFFu, 16}, Case{space, 16}}) {
    const auto b = regular().rasterize(c.glyph, c.px, 0);
    EXPECT_EQ(b.width * b.height, 0) << c.glyph << " @ " << c.px;
    EXPECT_TRUE(b.coverage.empty());
  }
}

// The ink bounds come from the outline without drawing it, and match the drawn bitmap's box for
// every glyph of faces of each kind (upright, italic, small caps) at the sizes the program uses.
TEST(InkBounds, MatchTheRasterisedBitmapExactly) {
  const auto faces = ui::builtinCollection();
  int compared = 0;
  for (const std::size_t face : {0u, 1u, 6u, 10u}) {
    const ui::Font& f = *faces[face].font;
    for (const int px : {1, 7, 14, 18, 96, 120, 250}) {
      for (std::uint32_t glyph = 0; glyph < 800; ++glyph) {
        const ui::GlyphBitmap b = f.rasterize(glyph, px, 0);
        const ui::InkBounds want = b.width > 0 && b.height > 0
                                       ? ui::InkBounds{b.left, b.top, b.width, b.height}
                                       : ui::InkBounds{};
        ASSERT_EQ(f.inkBounds(glyph, px), want) << "face " << face + 1 << " glyph " << glyph << " @ " << px;
        compared += want.width > 0;
      }
    }
  }
  EXPECT_GT(compared, 15000);  // the faces' real glyphs, not only blanks
}

// At sizes whose bitmaps would be huge (or too large to draw) the bounds still follow the outline.
TEST(InkBounds, ScaleWithTheSizeWherePixelsWouldBeTooMany) {
  ui::Shaper shaper(builtinOnly());
  const std::uint32_t w = glyphOf(shaper, "W", 16);
  const ui::InkBounds at600 = regular().inkBounds(w, 600);
  const ui::InkBounds at6000 = regular().inkBounds(w, 6000);
  const ui::InkBounds at60000 = regular().inkBounds(w, 60000);
  ASSERT_GT(at600.width, 400);
  EXPECT_NEAR(at6000.width, 10 * at600.width, 10);
  EXPECT_NEAR(at6000.top, 10 * at600.top, 10);
  EXPECT_NEAR(at60000.width, 100 * at600.width, 100);
  EXPECT_NEAR(at60000.top, 100 * at600.top, 100);
  for (const int px : {0, -1, 1 << 20}) EXPECT_EQ(regular().inkBounds(w, px), ui::InkBounds{}) << px;
}

// The renderer rasterises on the UI thread while the window task shapes with the same faces.
TEST(Rasterize, RasterisingAndShapingFromSeveralThreadsAgree) {
  ui::Shaper probe(builtinOnly());
  std::vector<std::uint32_t> glyphs;
  for (const auto& g : probe.shape("Connect", {}, 14)) glyphs.push_back(g.glyph);
  std::vector<ui::GlyphBitmap> want;
  for (auto g : glyphs) want.push_back(regular().rasterize(g, 14, 0));

  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      ui::Shaper shaper(builtinOnly());
      for (int round = 0; round < 50; ++round) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
          if (regular().rasterize(glyphs[i], 14, 0).coverage != want[i].coverage) ++mismatches[t];
        }
        // A size the others do not use, so unguarded size changes would show.
        shaper.shape("Connect " + std::to_string(round), {}, 30 + t);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

// Renders a line the way the renderer places glyphs, and keeps it for a person to look at.
TEST(Rasterize, RenderedLineHasInkWhereTheGlyphsAre) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const int px = 48, width = 640, height = 80, baseline = 56;
  std::vector<std::uint8_t> image(std::size_t(width * height), 255);
  std::int64_t pen = 8 * 64;
  const std::string text = "Connect \xE4\xB8\xAD \xF0\x9F\x98\x80 vurel gets an UI?";
  std::vector<int> glyphStarts;
  for (const auto& g : shaper.shape(text, {}, px)) {
    const auto b = g.font->rasterize(g.glyph, px, int(pen % 64));
    const int ox = int(pen / 64) + b.left, oy = baseline - b.top;
    glyphStarts.push_back(int(pen / 64));
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const int ix = ox + x, iy = oy + y;
        if (ix < 0 || iy < 0 || ix >= width || iy >= height) continue;
        auto& p = image[std::size_t(iy * width + ix)];
        p = std::uint8_t(std::min<int>(p, 255 - b.coverage[std::size_t(y * b.width + x)]));
      }
    }
    pen += g.advance64;
  }
  // Ink in the band of the first glyph, none left of the pen's start.
  int inkFirst = 0, inkMargin = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool ink = image[std::size_t(y * width + x)] < 128;
      if (x < 8) inkMargin += ink;
      if (x >= glyphStarts[0] && x < glyphStarts[1]) inkFirst += ink;
    }
  }
  EXPECT_EQ(inkMargin, 0);
  EXPECT_GT(inkFirst, 50);

  const std::string path = std::string(VUREL_BINARY_DIR) + "/font_line.pgm";
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  EXPECT_TRUE(out.good());
}

}  // namespace
