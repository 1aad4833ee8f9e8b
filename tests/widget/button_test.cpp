/*
 * Checks the button widget against the ops it records: its colour helpers, the theme defaults, the
 * geometry of insets, content box, baseline and input area, the draw order, the state colours, and
 * the ink disc's growth and fade. Each layout writes into an OpList that the small helpers below
 * search by op type. An input::Router carries events between a first layout, which registers the
 * handlers and is picked up by router.frame, and a second layout, which reads what was dispatched.
 * The measure helper lays the label out alone in a scratch list, so each expected size is derived
 * from text::layout's own answer for the label.
 */
#include "ui/button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "input/router.h"
#include "text/text_layout.h"
#include "widget/button_colors.h"
#include "widget/button_ink.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

const Time t0 = Time{} + 1h;

std::shared_ptr<Shaper> sharedShaper() {
  // Static, so one shaper lives for the whole run; ButtonStyleDefaults expects b.shaper to equal
  // th.shaper.get(), so styles refer to this shared shaper rather than owning one.
  static std::shared_ptr<Shaper> shaper = std::make_shared<Shaper>(withCollection(builtinCollection()));
  return shaper;
}

Theme theme() {
  Theme th = newTheme();
  th.shaper = sharedShaper();
  return th;
}

template <class T>
std::vector<T> all(const OpList& ops) {
  std::vector<T> out;
  for (const Op& op : ops.ops())
    if (auto* o = std::get_if<T>(&op)) out.push_back(*o);
  return out;
}

template <class T>
std::optional<std::size_t> indexOf(const OpList& ops, std::size_t from = 0) {
  for (std::size_t i = from; i < ops.ops().size(); ++i)
    if (std::holds_alternative<T>(ops.ops()[i])) return i;
  return std::nullopt;
}

// The button's own input area (the text records one of its own, for its label).
std::optional<std::size_t> buttonArea(const OpList& ops) {
  for (std::size_t i = 0; i < ops.ops().size(); ++i)
    if (auto* a = std::get_if<InputAreaOp>(&ops.ops()[i]); a && a->role == Role::Button) return i;
  return std::nullopt;
}

input::RawPointer rawPointer(input::PointerKind kind, PointF at, input::Buttons held, Time time) {
  input::RawPointer e;
  e.kind = kind;
  e.position = at;
  // Every kind except Move names the primary button as the one that changed, Release included;
  // `held` separately fills the set of buttons still down.
  e.button = kind == input::PointerKind::Move ? input::Buttons::None : input::Buttons::Primary;
  e.buttons = held;
  e.time = time;
  return e;
}

// `now` defaults to t0; ops is kept as a pointer, so the OpList must outlive the returned Context.
Context context(OpList& ops, float dpi, Size min, Size max, input::Queue* queue, Time now = t0) {
  Context gtx;
  gtx.constraints = {min, max};
  gtx.metric = metricForDpi(dpi);
  gtx.queue = queue;
  gtx.now = now;
  gtx.ops = &ops;
  return gtx;
}

// The text box that the label text layout reports for the button's text within `inner`.
Dimensions measure(const ButtonStyle& b, const Context& gtx, Size inner) {
  // A scratch list keeps this measuring pass from adding ops to the list the test inspects, and
  // the zero minimum lets the text report a size smaller than `inner`.
  OpList scratch;
  Context t = gtx;
  t.ops = &scratch;
  t.constraints = {{0, 0}, inner};
  text::Params p;
  p.text = b.text;
  p.font = {b.face, b.style, b.weight};
  p.textSize = b.textSize;
  p.color = b.color;
  p.alignment = Alignment::Middle;
  p.shaper = b.shaper;
  return text::layout(t, p);
}

TEST(ButtonColors, FollowTheFormulas) {
  const Color contrast{63, 81, 181, 255};
  // Fixed outputs for this colour: hovered keeps alpha 255, while disabled lowers it to 160.
  EXPECT_EQ(button_colors::luminance(contrast), 84);
  EXPECT_EQ(button_colors::hovered(contrast), (Color{87, 102, 190, 255}));
  EXPECT_EQ(button_colors::disabled(contrast), (Color{77, 83, 114, 160}));
  // A light colour blends towards black when hovered.
  EXPECT_EQ(button_colors::luminance(Color{255, 255, 255, 255}), 255);
  // Alpha 200 passes through hovered unchanged, as 255 does above.
  EXPECT_EQ(button_colors::hovered(Color{255, 255, 255, 200}), (Color{223, 223, 223, 200}));
  // The state order: no input first, then hovered or focused.
  EXPECT_EQ(button_colors::background(contrast, false, true), button_colors::disabled(contrast));
  EXPECT_EQ(button_colors::background(contrast, true, true), button_colors::hovered(contrast));
  EXPECT_EQ(button_colors::background(contrast, true, false), contrast);
}

TEST(ButtonStyleDefaults, FromTheTheme) {
  Theme th = theme();
  Clickable c;
  // The style keeps a pointer to the click state `c`, checked at b.button, so `c` must outlive it.
  ButtonStyle b = button(th, c, "Connect");
  EXPECT_EQ(b.text, "Connect");
  EXPECT_EQ(b.color, (Color{255, 255, 255, 255}));
  EXPECT_EQ(b.background, (Color{63, 81, 181, 255}));
  EXPECT_EQ(b.textSize, 14.0f);
  EXPECT_EQ(b.cornerRadius, 4.0f);
  EXPECT_EQ(b.inset.top, 10.0f);
  EXPECT_EQ(b.inset.bottom, 10.0f);
  EXPECT_EQ(b.inset.left, 12.0f);
  EXPECT_EQ(b.inset.right, 12.0f);
  EXPECT_EQ(b.button, &c);
  EXPECT_EQ(b.shaper, th.shaper.get());
  // The button's text size follows the theme's: 20 gives 17.5, a ratio of 0.875.
  th.textSize = 20;
  EXPECT_EQ(button(th, c, "x").textSize, 17.5f);
}

// One row per constraint set; radius, left, top and pixelSize are pixels at that row's DPI.
struct GeometryCase {
  const char* what;
  float dpi;
  Size min, max;
  int radius, left, top;  // expected corner radius and kept insets (right, bottom the same)
  int pixelSize;
};

TEST(ButtonGeometry, InsetsContentBoxOriginAndSize) {
  // 120 DPI scales by 120 / 96 = 1.25: radius 4 becomes 5, inset 12 becomes 15, inset 10 becomes
  // 12.5 and size 14 becomes 17.5, which the row expects as 13 and 18. A 23-wide area is less than
  // 2 × 12 = 24, so both horizontal insets drop to 0; 19 < 2 × 10 = 20 drops the vertical ones.
  const GeometryCase cases[] = {
      {"800x600 at 96 DPI", 96, {800, 600}, {800, 600}, 4, 12, 10, 14},
      {"800x600 at 120 DPI", 120, {800, 600}, {800, 600}, 5, 15, 13, 18},
      {"odd free space", 96, {801, 599}, {801, 599}, 4, 12, 10, 14},
      {"narrower than both horizontal insets", 96, {23, 600}, {23, 600}, 4, 0, 10, 14},
      {"lower than both vertical insets", 96, {800, 19}, {800, 19}, 4, 12, 0, 14},
      {"loose constraints", 96, {0, 0}, {800, 600}, 4, 12, 10, 14},
  };
  Theme th = theme();
  // A queue is passed so the background is the plain colour checked below, not the disabled one;
  // no events are sent.
  input::Router router;
  for (const GeometryCase& k : cases) {
    SCOPED_TRACE(k.what);
    OpList ops;
    Clickable c;
    ButtonStyle b = button(th, c, "Connect");
    Context gtx = context(ops, k.dpi, k.min, k.max, &router);
    const Dimensions got = b.layout(gtx);

    // Dropped insets leave no space at all on their axis.
    const Size inner{std::max(k.max.w - 2 * gtx.dp(12), 0), std::max(k.max.h - 2 * gtx.dp(10), 0)};
    const Dimensions text = measure(b, gtx, inner);
    // The box is the measured text plus the insets the row expects to be kept; the size grows to
    // the minimum when that is larger, and for tight rows the next check pins it to max.
    const Size box{text.size.w + 2 * k.left, text.size.h + 2 * k.top};
    const Size size{std::max(k.min.w, box.w), std::max(k.min.h, box.h)};
    EXPECT_EQ(got.size, size);
    if (k.min == k.max) {
      EXPECT_EQ(got.size, k.max);
    }

    auto fills = all<FillRRectOp>(ops);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (RectF{{0, 0}, {float(size.w), float(size.h)}}));
    EXPECT_EQ(fills[0].radius, float(k.radius));
    EXPECT_EQ(fills[0].color, (Color{63, 81, 181, 255}));

    // The text sits in an offset scope at the origin of the centred content box.
    auto offsets = all<OffsetOp>(ops);
    ASSERT_EQ(offsets.size(), 1u);
    // Integer division puts the extra pixel of odd free space after the box: 801 wide with a text
    // of, say, 70 gives a box of 94, (801 − 94) / 2 = 353, origin x 353 + 12 = 365, and 354 pixels
    // on the right.
    const PointF origin{float((size.w - box.w) / 2 + k.left), float((size.h - box.h) / 2 + k.top)};
    EXPECT_EQ(offsets[0].by, origin);
    for (const GlyphRunOp& run : all<GlyphRunOp>(ops)) {
      // Glyph size follows the DPI: 14 at 96 and 18 at 120.
      EXPECT_EQ(run.pixelSize, k.pixelSize);
      EXPECT_EQ(run.color, (Color{255, 255, 255, 255}));
    }
    // The text's baseline lies origin.y + text.h − text.baseline below the top, so subtracting
    // that from size.h counts the button's baseline up from its bottom edge.
    EXPECT_EQ(got.baseline, size.h - (int(origin.y) + text.size.h - text.baseline));

    // Input over the whole size, corners included.
    auto handlers = all<PointerHandlerOp>(ops);
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0].area, (Rect{{0, 0}, {size.w, size.h}}));
    // The handler's tag is the Clickable itself.
    EXPECT_EQ(handlers[0].tag, &c);
  }
}

TEST(ButtonGeometry, TextIsMeasuredInTheSpaceInsideTheInsets) {
  // 800x600 at 96 DPI: "Connect" at 14 px is a few dozen pixels wide and one line high.
  Theme th = theme();
  OpList ops;
  Clickable c;
  ButtonStyle b = button(th, c, "Connect");
  Context gtx = context(ops, 96, {800, 600}, {800, 600}, nullptr);
  // {776, 580} is 800 − 2 × 12 by 600 − 2 × 10, the inner area for tight 800×600 constraints at 96
  // DPI.
  Dimensions text = measure(b, gtx, {776, 580});
  EXPECT_GT(text.size.w, 30);
  EXPECT_LT(text.size.w, 80);
  EXPECT_GE(text.size.h, 14);
  EXPECT_LT(text.size.h, 24);
  // Same Context as the measure call, so this layout's ops land in `ops` for the offset check.
  b.layout(gtx);
  // Odd or even, the free space splits with the extra pixel after the box.
  auto offsets = all<OffsetOp>(ops);
  ASSERT_EQ(offsets.size(), 1u);
  EXPECT_EQ(offsets[0].by.x, float((800 - text.size.w - 24) / 2 + 12));
  EXPECT_EQ(offsets[0].by.y, float((600 - text.size.h - 20) / 2 + 10));
}

TEST(ButtonGeometry, NoRoomForTheInsetsLeavesTheTextNoWidth) {
  Theme th = theme();
  OpList ops;
  Clickable c;
  // Both 23 < 24 and 19 < 20, so every inset goes.
  Context gtx = context(ops, 96, {23, 19}, {23, 19}, nullptr);
  const Dimensions got = button(th, c, "Connect").layout(gtx);
  EXPECT_EQ(got.size, (Size{23, 19}));
  // With both axes' insets dropped the text's box is empty and its origin the centre.
  auto offsets = all<OffsetOp>(ops);
  ASSERT_EQ(offsets.size(), 1u);
  // With an empty text box the origin is (23 − 0) / 2 = 11 and (19 − 0) / 2 = 9 in integer
  // division.
  EXPECT_EQ(offsets[0].by, (PointF{11, 9}));
}

TEST(ButtonDrawing, BackgroundThenInkThenTextThenInput) {
  Theme th = theme();
  OpList ops;
  Clickable c;
  input::Router router;
  // Give the click state a press through the router so that it has ink to draw.
  Context first = context(ops, 96, {200, 100}, {200, 100}, &router);
  // The first layout registers the handlers and router.frame picks them up; only then can dispatch
  // deliver the press to `c`.
  button(th, c, "Connect").layout(first);
  router.frame(ops);
  router.dispatch(rawPointer(input::PointerKind::Press, {50, 40}, input::Buttons::Primary, t0));

  // Lay out again 100 ms after the press, so the ink drawn now is the disc at that age.
  ops.reset();
  Context gtx = context(ops, 96, {200, 100}, {200, 100}, &router, t0 + 100ms);
  button(th, c, "Connect").layout(gtx);

  auto fill = indexOf<FillRRectOp>(ops);
  auto clip = indexOf<ClipRRectOp>(ops);
  auto disc = indexOf<FillCircleOp>(ops);
  auto invalidate = indexOf<InvalidateOp>(ops);
  auto text = indexOf<OffsetOp>(ops);
  auto glyphs = indexOf<GlyphRunOp>(ops);
  auto area = buttonArea(ops);
  auto handler = indexOf<PointerHandlerOp>(ops);
  ASSERT_TRUE(fill && clip && disc && invalidate && text && glyphs && area && handler);
  EXPECT_LT(*fill, *clip);
  EXPECT_LT(*clip, *disc);
  EXPECT_LT(*disc, *text);
  EXPECT_LT(*text, *glyphs);
  EXPECT_LT(*glyphs, *area);
  EXPECT_LT(*area, *handler);

  const auto& clipOp = std::get<ClipRRectOp>(ops.ops()[*clip]);
  // The ink is clipped to the button's own rounded rectangle at the 4 px corner radius.
  EXPECT_EQ(clipOp.rect, (RectF{{0, 0}, {200, 100}}));
  EXPECT_EQ(clipOp.radius, 4.0f);
  const auto& discOp = std::get<FillCircleOp>(ops.ops()[*disc]);
  // The disc is centred where the press landed.
  EXPECT_EQ(discOp.center, (PointF{50, 40}));
  EXPECT_GT(discOp.radius, 0.0f);
  EXPECT_EQ(discOp.color.r, 204);

  const auto& areaOp = std::get<InputAreaOp>(ops.ops()[*area]);
  EXPECT_EQ(areaOp.role, Role::Button);
  EXPECT_TRUE(areaOp.enabled);
  bool labelled = false;
  // Any SemanticLabelOp holding the button's text counts, wherever it sits in the list.
  for (auto& l : all<SemanticLabelOp>(ops)) labelled |= ops.text(l) == "Connect";
  EXPECT_TRUE(labelled);
  // The click state asked for the key focus with its press.
  EXPECT_EQ(all<FocusRequestOp>(ops).size(), 1u);
}

TEST(ButtonDrawing, StateColours) {
  Theme th = theme();
  struct Case {
    const char* what;
    bool queue, enter, focus;
    Color want;
  };
  const Case cases[] = {
      {"plain", true, false, false, {63, 81, 181, 255}},
      {"hovered", true, true, false, {87, 102, 190, 255}},
      {"focused", true, false, true, {87, 102, 190, 255}},
      {"no input queue", false, false, false, {77, 83, 114, 160}},
  };
  for (const Case& k : cases) {
    input::Router router;
    OpList ops;
    Clickable c;
    Context gtx = context(ops, 96, {100, 50}, {100, 50}, &router);
    // First layout: registers handlers with this row's router so the events below reach the
    // Clickable.
    button(th, c, "Connect").layout(gtx);
    router.frame(ops);
    if (k.enter) router.dispatch(rawPointer(input::PointerKind::Move, {5, 5}, input::Buttons::None, t0));
    // Tab moves the key focus to the button's key handler, the only one registered.
    if (k.focus) router.dispatch(input::RawKey{input::Key::Tab, true, input::Modifiers::None});
    ops.reset();
    // The second layout runs with or without the queue; without it the area is disabled and no key
    // handler is recorded.
    gtx = context(ops, 96, {100, 50}, {100, 50}, k.queue ? &router : nullptr);
    button(th, c, "Connect").layout(gtx);
    auto fills = all<FillRRectOp>(ops);
    ASSERT_EQ(fills.size(), 1u) << k.what;
    EXPECT_EQ(fills[0].color, k.want) << k.what;
    ASSERT_TRUE(buttonArea(ops)) << k.what;
    EXPECT_EQ(std::get<InputAreaOp>(ops.ops()[*buttonArea(ops)]).enabled, k.queue) << k.what;
    EXPECT_EQ(all<KeyHandlerOp>(ops).size(), k.queue ? 1u : 0u) << k.what;
  }
}

TEST(ButtonInk, GrowsAndFadesWithTime) {
  const Size size{800, 600};
  // Fully grown diameter for an 800×600 button: 800 × 2 × √2 ≈ 2262.7.
  const float full = 800 * 2 * 1.4142135f;
  struct Case {
    const char* what;
    int endMs;  // -1: still held
    int nowMs;
    float diameter;
    int alpha;
    bool animating;
  };
  // The disc is half grown at 250 ms and full at 500 ms. After a release it goes on growing while
  // its alpha falls; the two released rows at 325 and 2225 both look 225 ms after their release,
  // and 450 and 460 ms after release nothing is left.
  const Case cases[] = {
      {"just pressed", -1, 0, 0, 0, true},
      {"half grown", -1, 250, full * 0.5f, 103, true},
      {"grown and faded in", -1, 500, full, 178, false},
      {"held long", -1, 5000, full, 178, false},
      {"a quick click fades out from its release", 100, 325, full * 0.71825f, 72, true},
      {"a quick click is gone 0.45 s after its release", 100, 550, full, 0, false},
      {"released after a long hold", 2000, 2225, full, 89, true},
      {"gone after a long hold", 2000, 2460, full, 0, false},
  };
  for (const Case& k : cases) {
    Press p;
    // Only start and, for released rows, end are set; the rest of Press keeps its defaults.
    p.start = t0;
    if (k.endMs >= 0) {
      p.ended = true;
      p.end = t0 + std::chrono::milliseconds(k.endMs);
    }
    button_ink::Disc d = button_ink::at(p, t0 + std::chrono::milliseconds(k.nowMs), size);
    // Diameter within 0.1 % of full and alpha within 1 of the row, with red at 204 in every row.
    EXPECT_NEAR(d.diameter, k.diameter, full * 0.001f) << k.what;
    EXPECT_NEAR(d.color.a, k.alpha, 1) << k.what;
    EXPECT_EQ(d.color.r, 204) << k.what;
    EXPECT_EQ(d.animating, k.animating) << k.what;
  }
}

TEST(ButtonInk, InvalidatesOnlyWhileAnimating) {
  Theme th = theme();
  input::Router router;
  OpList ops;
  Clickable c;
  // One frame per call: reset, lay out at `now`, and report whether the router wants another
  // frame.
  auto layoutAt = [&](Time now) {
    ops.reset();
    Context gtx = context(ops, 96, {100, 50}, {100, 50}, &router, now);
    button(th, c, "Connect").layout(gtx);
    return router.frame(ops);
  };
  layoutAt(t0);
  router.dispatch(rawPointer(input::PointerKind::Press, {10, 10}, input::Buttons::Primary, t0));
  EXPECT_TRUE(layoutAt(t0 + 10ms));   // growing: due
  EXPECT_FALSE(layoutAt(t0 + 600ms)); // held, fully grown: still, no frames
  router.dispatch(rawPointer(input::PointerKind::Release, {10, 10}, input::Buttons::None, t0 + 700ms));
  EXPECT_TRUE(layoutAt(t0 + 710ms));  // fading out
  EXPECT_FALSE(layoutAt(t0 + 1200ms));
  // By 1200 ms, 500 ms after the release, the disc has faded out and is no longer drawn.
  EXPECT_TRUE(all<FillCircleOp>(ops).empty());
  // The ended press is still kept at 1200 ms; history drops it one second after its release at 700
  // ms, so by 1700 it is gone.
  EXPECT_EQ(c.history().size(), 1u);
  layoutAt(t0 + 1700ms);
  EXPECT_TRUE(c.history().empty());
}

}  // namespace
}  // namespace ui
