#pragma once
// A renderer on an offscreen sRGB target. render() draws a list, saves what it drew as
// <build>/test-output/gpu/<suite>.<test>.png and returns the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "gpu/gl/gl_renderer.h"
#include "offscreen.h"

namespace ui {
// Readable colours in failure messages.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace ui

namespace ui::test {

// The sRGB transfer functions, written out here independently of the renderer's.
inline double toLinear(double srgb8) {
  double s = srgb8 / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
inline int toSrgb8(double linear) {
  double s = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return int(std::lround(std::clamp(s, 0.0, 1.0) * 255));
}
// `c` with straight alpha over an opaque `below`, blended in linear light.
inline Color over(Color c, Color below) {
  double a = c.a / 255.0;
  auto ch = [&](std::uint8_t s, std::uint8_t d) { return std::uint8_t(toSrgb8(toLinear(s) * a + toLinear(d) * (1 - a))); };
  return {ch(c.r, below.r), ch(c.g, below.g), ch(c.b, below.b), 255};
}

inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};

// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult near(Color got, Color want, int tolerance = 1) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << "), want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
  }
  return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto o = Offscreen::create({64, 64});
    ASSERT_TRUE(o) << o.error().text;
    offscreen = std::move(*o);
    auto r = gpu::GlRenderer::create();
    ASSERT_TRUE(r) << r.error().text;
    renderer = std::move(*r);
  }

  Image render(const OpList& ops, Size size) {
    if (offscreen->size() != size) offscreen->resize(size);
    auto drawn = renderer->draw(ops, size);
    EXPECT_TRUE(drawn) << drawn.error().text;
    Image img = offscreen->read();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // Stored PNGs are uncompressed: keep huge targets off the disk.
    if (std::size_t(size.w) * std::size_t(size.h) <= 4'000'000) {
      writePng(img, std::filesystem::path(VUREL_BINARY_DIR) / "test-output" / "gpu" / name);
    }
    return img;
  }

  // Declared first so that it goes last: the renderer's GL objects need its context.
  std::unique_ptr<Offscreen> offscreen;
  std::unique_ptr<gpu::GlRenderer> renderer;
};

}  // namespace ui::test
