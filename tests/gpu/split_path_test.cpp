// The split path (interiors as solid spans and fills, hidden things dropped, blends over opaque
// spans done once on the CPU) must look exactly like the plain path, where every shape goes whole
// through the coverage shader. Both renderers draw the same lists on one target; every pixel must
// agree within one level per channel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fake_font.h"
#include "input/router.h"
#include "program_theme.h"
#include "render_fixture.h"
#include "ui/button.h"
#include "ui/clickable.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace ui::test {
namespace {

using namespace std::chrono_literals;

const Time t0 = Time{} + 1h;

enum class Look { Plain, Hovered, Focused, Pressed, Released };

struct ProgramCase {
  const char* name;
  int dpi;
  Size size;
  Look look;
  Duration inkTime;  // how long after the press the frame is drawn
};

// The program's frame: the greeting label, then the Connect button over the whole client area,
// with the button brought into the wanted state through the input router.
void recordProgramFrame(const ProgramCase& k, OpList& ops) {
  input::Router router;
  Clickable connect;
  auto layout = [&](Time now) {
    ops.reset();
    Context gtx;
    gtx.constraints = {k.size, k.size};
    gtx.metric = metricForDpi(float(k.dpi));
    gtx.queue = &router;
    gtx.now = now;
    gtx.ops = &ops;
    LabelStyle l = h1(programTheme(), "vurel gets an UI?\nFrame 42");
    l.color = Color{127, 0, 0, 255};
    l.alignment = Alignment::Middle;
    l.layout(gtx);
    button(programTheme(), connect, "Connect").layout(gtx);
    router.frame(ops);
  };
  layout(t0);
  const PointF at{k.size.w * 0.3f, k.size.h * 0.6f};
  auto pointer = [&](input::PointerKind kind, input::Buttons held, Time when) {
    input::RawPointer e;
    e.kind = kind;
    e.position = at;
    e.button = kind == input::PointerKind::Move ? input::Buttons::None : input::Buttons::Primary;
    e.buttons = held;
    e.time = when;
    router.dispatch(e);
  };
  switch (k.look) {
    case Look::Plain: break;
    case Look::Hovered: pointer(input::PointerKind::Move, input::Buttons::None, t0); break;
    case Look::Focused: router.dispatch(input::RawKey{input::Key::Tab, true, input::Modifiers::None}); break;
    case Look::Pressed: pointer(input::PointerKind::Press, input::Buttons::Primary, t0); break;
    case Look::Released:
      pointer(input::PointerKind::Press, input::Buttons::Primary, t0);
      layout(t0 + 100ms);
      pointer(input::PointerKind::Release, input::Buttons::None, t0 + 100ms);
      break;
  }
  layout(t0 + k.inkTime);
}

class SplitPathTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto r = gpu::GlRenderer::create(gpu::Batcher::Split::None);
    ASSERT_TRUE(r) << r.error().text;
    plain = std::move(*r);
  }
  void TearDown() override { plain.reset(); }

  // Draws `ops` both ways; fails on the first pixel that differs by more than one level.
  void expectSameLook(const OpList& ops, Size size) {
    Image fast = render(ops, size);
    auto drawn = plain->draw(ops, size);
    ASSERT_TRUE(drawn) << drawn.error().text;
    Image reference = offscreen->read();
    int worst = 0, differing = 0;
    for (int y = 0; y < size.h; ++y) {
      for (int x = 0; x < size.w; ++x) {
        const Color a = fast.at(x, y), b = reference.at(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        if (d > 1 && differing++ == 0) {
          ADD_FAILURE() << "first difference at " << x << "," << y << ": " << near(a, b).message();
        }
        worst = std::max(worst, d);
      }
    }
    EXPECT_LE(worst, 1) << differing << " pixels differ by more than one level";
  }

  // Declared after the fixture's renderer, so it goes before the context.
  std::unique_ptr<gpu::GlRenderer> plain;
};

class ProgramFrames : public SplitPathTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramFrames, LookTheSameAsThePlainPath) {
  OpList ops;
  recordProgramFrame(GetParam(), ops);
  expectSameLook(ops, GetParam().size);
  // The split path spends the coverage shader on edges and glyphs, not on the window's area.
  const auto& stats = renderer->lastFrame();
  EXPECT_EQ(stats.fillQuads, 0) << "the ink over the opaque button is blended once, into spans";
}

INSTANTIATE_TEST_SUITE_P(
    Button, ProgramFrames,
    ::testing::Values(ProgramCase{"Plain96", 96, {800, 600}, Look::Plain, 0ms},
                      ProgramCase{"Plain120", 120, {1000, 750}, Look::Plain, 0ms},
                      ProgramCase{"PlainOdd", 96, {801, 599}, Look::Plain, 0ms},
                      ProgramCase{"Hovered", 96, {800, 600}, Look::Hovered, 0ms},
                      ProgramCase{"Focused120", 120, {801, 599}, Look::Focused, 0ms},
                      ProgramCase{"InkStarting", 96, {800, 600}, Look::Pressed, 30ms},
                      ProgramCase{"InkGrowing", 96, {801, 599}, Look::Pressed, 120ms},
                      ProgramCase{"InkGrowing120", 120, {1000, 750}, Look::Pressed, 250ms},
                      ProgramCase{"InkFull", 96, {800, 600}, Look::Pressed, 700ms},
                      ProgramCase{"InkFading", 96, {801, 599}, Look::Released, 300ms}),
    [](const auto& info) { return std::string(info.param.name); });

// Hand-made lists where splitting, dropping and blending ahead could go wrong.
struct ListCase {
  const char* name;
  Size size;
  std::function<void(OpList&, const Font&)> record;
};

class CraftedLists : public SplitPathTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CraftedLists, LookTheSameAsThePlainPath) {
  FakeFont font({{1, {12, 14, 0, 14, 255}}, {2, {9, 9, 0, 9, 140}}});
  OpList ops;
  GetParam().record(ops, font);
  expectSameLook(ops, GetParam().size);
}

const Color kBlue{63, 81, 181, 255};
const Color kInk{204, 204, 204, 178};

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedLists,
    ::testing::Values(
        // Glyphs before an opaque span: hidden where it covers them, shown where they stick out.
        ListCase{"GlyphsHalfUnderOpaque", {64, 48},
                 [](OpList& ops, const Font& f) {
                   std::vector<GlyphPosition> g{{1, 2 * 64, 20}, {1, 20 * 64 + 16, 30}, {1, 40 * 64, 44}};
                   ops.addGlyphs(&f, 16, {127, 0, 0, 255}, g);
                   ops.add(FillRRectOp{{{10.5f, 8}, {50, 40.25f}}, 6, kBlue});
                 }},
        // A translucent shape, then an opaque one over part of it, then translucent over both.
        ListCase{"TranslucentOpaqueTranslucent", {64, 64},
                 [](OpList& ops, const Font&) {
                   ops.add(FillRRectOp{{{4, 4}, {40, 40}}, 5, {200, 100, 50, 128}});
                   ops.add(FillRRectOp{{{20, 20}, {60, 60}}, 3, kBlue});
                   ops.add(FillCircleOp{{32, 32}, 20.5f, kInk});
                   ops.add(FillRRectOp{{{0, 30}, {64, 34}}, 0, {0, 0, 0, 90}});
                 }},
        // The press ink inside the button's rounded clip, small and large, off centre.
        ListCase{"InkInRoundedClip", {120, 60},
                 [](OpList& ops, const Font&) {
                   ops.add(FillRRectOp{{{0, 0}, {120, 60}}, 8, kBlue});
                   ops.add(ClipRRectOp{{{0, 0}, {120, 60}}, 8});
                   ops.add(FillCircleOp{{10, 50}, 37.3f, kInk});
                   ops.add(FillCircleOp{{100, 8}, 300, {204, 204, 204, 60}});
                   ops.pop();
                 }},
        // The inks of a burst of clicks, more than are split: the later ones are drawn whole.
        ListCase{"PileOfInks", {200, 120},
                 [](OpList& ops, const Font&) {
                   ops.add(FillRRectOp{{{0, 0}, {200, 120}}, 8, kBlue});
                   ops.add(ClipRRectOp{{{0, 0}, {200, 120}}, 8});
                   for (int i = 0; i < 60; ++i) {
                     const PointF at{float(5 + (i * 37) % 190) + 0.5f * float(i % 2), float(5 + (i * 53) % 110)};
                     ops.add(FillCircleOp{at, 6.25f + float((i * 13) % 150), {204, 204, 204, std::uint8_t(20 + (i * 29) % 159)}});
                   }
                   ops.pop();
                 }},
        // Opaque shapes at fractional positions, under a fractional clip and an offset.
        ListCase{"FractionalClipsAndOffsets", {80, 60},
                 [](OpList& ops, const Font& f) {
                   ops.add(OffsetOp{{0.25f, 0.5f}});
                   ops.add(ClipRectOp{{{3.3f, 2.7f}, {70.6f, 55.2f}}});
                   ops.add(FillRRectOp{{{-5, -5}, {90, 70}}, 4, kBlue});
                   ops.add(ClipRRectOp{{{10.5f, 10.5f}, {60.5f, 45.5f}}, 12.5f});
                   ops.add(FillRRectOp{{{0, 0}, {80, 60}}, 0, {255, 255, 0, 255}});
                   std::vector<GlyphPosition> g{{2, 12 * 64 + 40, 20}, {1, 50 * 64, 50}};
                   ops.addGlyphs(&f, 16, {0, 0, 0, 200}, g);
                   ops.pop();
                   ops.pop();
                   ops.add(FillRRectOp{{{40, 0}, {41, 60}}, 0, {0, 0, 0, 255}});  // one column wide
                   ops.pop();
                 }},
        // A rounded clip within a rounded clip: the outer one clips by its bounds alone.
        ListCase{"NestedRoundedClips", {64, 64},
                 [](OpList& ops, const Font&) {
                   ops.add(ClipRRectOp{{{2, 2}, {62, 62}}, 20});
                   ops.add(ClipRRectOp{{{8, 0}, {56, 64}}, 10});
                   ops.add(FillRRectOp{{{0, 0}, {64, 64}}, 0, kBlue});
                   ops.add(FillCircleOp{{32, 32}, 40, kInk});
                   ops.pop();
                   ops.pop();
                 }},
        // Same opaque colour painted twice, and a pill shape whose radius exceeds its half height.
        ListCase{"OverdrawAndPill", {90, 40},
                 [](OpList& ops, const Font&) {
                   ops.add(FillRRectOp{{{0, 0}, {90, 40}}, 0, {10, 200, 30, 255}});
                   ops.add(FillRRectOp{{{5, 5}, {85, 35}}, 50, {10, 200, 30, 255}});
                   ops.add(FillRRectOp{{{20, 10}, {70, 30}}, 2, {255, 255, 255, 255}});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui::test
