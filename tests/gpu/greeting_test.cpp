// The greeting label as a person sees it: laid out by the label and drawn by the real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "program_theme.h"
#include "render_fixture.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace ui::test {
namespace {

constexpr Color kDarkRed{127, 0, 0, 255};
constexpr Size kClient{800, 600};
constexpr FontRequest kLight{"", FontStyle::Regular, FontWeight::Light};

double advance(std::string_view text) {
  double w = 0;
  for (const ShapedGlyph& g : programTheme().shaper->shape(text, kLight, 96)) w += g.advance64 / 64.0;
  return w;
}

// Where a line's glyph boxes lie: centred across the client width; the ascent (90.70 px) above
// the baseline and the descent (20.25 px) below it.
struct Box {
  double left, top, right, bottom;
  bool contains(int x, int y, double margin) const {
    return x + 1 > left - margin && x < right + margin && y + 1 > top - margin && y < bottom + margin;
  }
};

Box lineBox(std::string_view text, int baseline) {
  double w = advance(text);
  double left = (kClient.w - w) / 2;
  return {left, baseline - 90.70, left + w, baseline + 20.25};
}

class GreetingTest : public RenderTest {
 protected:
  Image renderGreeting(OpList& ops) {
    LabelStyle l = h1(programTheme(), "vurel gets an UI?\nFrame 0");
    l.color = kDarkRed;
    l.alignment = Alignment::Middle;
    Context gtx;
    gtx.constraints = {kClient, kClient};
    gtx.ops = &ops;
    l.layout(gtx);
    return render(ops, kClient);
  }
};

TEST_F(GreetingTest, DarkRedLinesLieInTheirCentredBoxesAndNowhereElse) {
  OpList ops;
  Image img = renderGreeting(ops);
  const Box boxes[] = {lineBox("vurel gets an UI?", 91), lineBox("Frame 0", 91 + 115)};
  struct Ink { int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, solid = 0; } ink[2];
  int stray = 0;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      Color c = img.at(x, y);
      if (c == kWhite) continue;
      int line = boxes[0].contains(x, y, 2) ? 0 : boxes[1].contains(x, y, 2) ? 1 : -1;
      if (line < 0) {
        ++stray;
        continue;
      }
      Ink& k = ink[line];
      k.left = std::min(k.left, x);
      k.right = std::max(k.right, x + 1);
      k.top = std::min(k.top, y);
      k.bottom = std::max(k.bottom, y + 1);
      if (c == kDarkRed) ++k.solid;
    }
  }
  EXPECT_EQ(stray, 0) << "painted pixels outside both line boxes";
  // The baselines: "g" descends below the first; nothing of "Frame 0" goes below the second.
  EXPECT_GT(ink[0].bottom, 91 + 10);
  EXPECT_NEAR(ink[1].bottom, 91 + 115, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(ink[i].solid, 1000) << "fully covered pixels are exactly the label's colour";
    // Letters fill their line from end to end, so the ink is centred with the line.
    EXPECT_NEAR((ink[i].left + ink[i].right) / 2.0, kClient.w / 2.0, 6);
    // Side bearings keep the ink a little inside the advances.
    EXPECT_NEAR(ink[i].left, boxes[i].left, 12);
    EXPECT_NEAR(ink[i].right, boxes[i].right, 12);
    // Capitals and ascenders reach near the top of the box.
    EXPECT_LT(ink[i].top, boxes[i].top + 25);
  }
}

TEST_F(GreetingTest, GlyphEdgesBlendInLinearLight) {
  OpList ops;
  Image img = renderGreeting(ops);
  // Over white, dark red with coverage a leaves green at 1 − a in linear light, which fixes red.
  // Blending the sRGB values instead would give a clearly lighter red for the same green.
  int halfCovered = 0;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      Color c = img.at(x, y);
      if (c.g < 170 || c.g > 205) continue;  // about half coverage in linear light (188)
      double a = 1 - toLinear(c.g);
      double linearRed = toSrgb8(toLinear(127) * a + (1 - a));
      double srgbRed = 127 * (1 - c.g / 255.0) + 255 * (c.g / 255.0);
      ASSERT_NEAR(c.r, linearRed, 2) << "at " << x << "," << y;
      ASSERT_GT(std::abs(srgbRed - linearRed), 5);
      EXPECT_EQ(c.b, c.g);
      ++halfCovered;
    }
  }
  EXPECT_GT(halfCovered, 50);
}

}  // namespace
}  // namespace ui::test
