// The label's and the button's layouts with constraints, insets and metrics at the limits of
// their types: no signed overflow (the sanitizer build ends the test on one), and reported sizes
// that stay within the constraints.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <variant>

#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace ui {
namespace {

// The static shaper outlives every returned Theme, so styles that point at it stay valid for the
// whole run.
Theme theme() {
  static std::shared_ptr<Shaper> shaper = std::make_shared<Shaper>(withCollection(builtinCollection()));
  Theme th = newTheme();
  th.shaper = shaper;
  return th;
}

// Fed into insets, metric and text size, where a float too large for an int, or not a number, must
// still give a size within the constraints.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct Limits {
  const char* name;
  Size min, max;
  float pxPerDp = 1;
  // Defaults for rows that set only constraints: one pixel per dp, the button's usual 10 and 12
  // insets and 14 px text.
  ButtonInset inset{10, 10, 12, 12};
  float textSize = 14;
};

// Rows cover min above max, negative max, insets and metrics of ±3e38, ±infinity and NaN, text
// sizes of ±3e38, and a 65535 text size with opposite huge insets.
const Limits cases[] = {
    {"largest max", {0, 0}, {INT_MAX, INT_MAX}},
    {"largest min and max", {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
    {"smallest everything", {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}},
    {"negative minimum", {INT_MIN, -1}, {800, 600}},
    {"min above max", {INT_MAX, INT_MAX}, {1, 1}},
    {"max below zero", {0, 0}, {-5, INT_MIN}},
    {"huge insets", {0, 0}, {800, 600}, 1, {3e38f, 3e38f, 3e38f, 3e38f}},
    {"huge negative insets", {0, 0}, {INT_MAX, INT_MAX}, 1, {-3e38f, -3e38f, -3e38f, -3e38f}},
    {"negative insets in a small area", {INT_MIN, INT_MIN}, {3, 3}, 1, {-1e9f, -1e9f, -1e9f, -1e9f}},
    {"mixed infinite insets", {0, 0}, {INT_MAX, INT_MAX}, 1, {inf, -inf, -inf, inf}},
    {"insets not a number", {0, 0}, {800, 600}, 1, {nan, nan, nan, nan}},
    {"huge metric", {0, 0}, {INT_MAX, INT_MAX}, 3e38f},
    {"infinite metric", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, inf},
    {"huge text", {0, 0}, {INT_MAX, INT_MAX}, 1, {10, 10, 12, 12}, 3e38f},
    {"negative text", {0, 0}, {INT_MAX, INT_MAX}, 1, {10, 10, 12, 12}, -3e38f},
    {"text at the largest face size", {INT_MAX, 0}, {INT_MAX, INT_MAX}, 1, {-3e38f, 0, 3e38f, 0}, 65535},
};

// No queue and no time are set: only constraints, metric and ops matter here.
Context context(OpList& ops, const Limits& c) {
  Context gtx;
  gtx.constraints = {c.min, c.max};
  gtx.metric = {c.pxPerDp, c.pxPerDp};
  gtx.ops = &ops;
  return gtx;
}

// A negative max still allows only 0: for "max below zero", {-5, INT_MIN}, the size must be
// exactly 0×0, and no size may be negative even when min is INT_MIN.
void expectWithin(const Dimensions& d, const Limits& c) {
  EXPECT_GE(d.size.w, 0);
  EXPECT_GE(d.size.h, 0);
  EXPECT_LE(d.size.w, std::max(c.max.w, 0));
  EXPECT_LE(d.size.h, std::max(c.max.h, 0));
}

TEST(ExtremeConstraints, TheButtonLaysOutWithinThemWithoutOverflow) {
  const Theme th = theme();
  for (const Limits& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool withClickState : {false, true}) {
      OpList ops;
      Context gtx = context(ops, c);
      Clickable clickable;
      ButtonStyle b = button(th, clickable, "Connect");
      // Each row runs twice, once with b.button null, so layout must also cope without a click
      // state.
      if (!withClickState) b.button = nullptr;
      b.inset = c.inset;
      b.textSize = c.textSize;
      // The corner radius reuses the left inset, so it too gets huge, infinite and NaN values.
      b.cornerRadius = c.inset.left;
      const Dimensions d = b.layout(gtx);
      expectWithin(d, c);
      // The background covers exactly the reported size.
      bool background = false;
      for (const Op& op : ops.ops()) {
        if (const auto* fill = std::get_if<FillRRectOp>(&op)) {
          background = true;
          // The recorded background must match the reported size even when that size was clamped
          // to the constraints.
          EXPECT_EQ(fill->rect, (RectF{{0, 0}, {float(d.size.w), float(d.size.h)}}));
        }
      }
      EXPECT_TRUE(background);
    }
  }
}

TEST(ExtremeConstraints, TheLabelLaysOutWithinThemWithoutOverflow) {
  const Theme th = theme();
  for (const Limits& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row runs over two-line, empty, newline-only and one-glyph texts.
    for (const char* text : {"vurel gets an UI?\nFrame 0", "", "\n\n", "W"}) {
      OpList ops;
      Context gtx = context(ops, c);
      LabelStyle l = h1(th, text);
      l.alignment = Alignment::Middle;
      l.textSize = c.textSize;
      // lineHeight and lineHeightScale take the row's top and bottom insets, so they too reach
      // ±3e38, infinity and NaN.
      l.lineHeight = c.inset.top;
      l.lineHeightScale = c.inset.bottom;
      expectWithin(l.layout(gtx), c);
    }
  }
}

}  // namespace
}  // namespace ui
