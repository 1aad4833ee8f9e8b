#include "ui/button.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/text_layout.h"
#include "widget/button_colors.h"
#include "widget/button_ink.h"

namespace ui {

namespace {

// Sums and differences of pixel amounts are worked in 64 bits and saturated to int, so that any
// constraint and inset an int holds lays out without overflow.
int saturate(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t floorHalf(std::int64_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

}  // namespace

Dimensions ButtonStyle::layout(Context& gtx) const {
  if (button) button->update(gtx);

  // Each inset becomes pixels on its own; an axis too small for its two insets drops both.
  const Size max = gtx.constraints.max, min = gtx.constraints.min;
  int top = gtx.dp(inset.top), bottom = gtx.dp(inset.bottom);
  int left = gtx.dp(inset.left), right = gtx.dp(inset.right);
  Size inner{saturate(std::int64_t(max.w) - left - right), saturate(std::int64_t(max.h) - top - bottom)};
  if (inner.w < 0) {
    inner.w = 0;
    left = right = 0;
  }
  if (inner.h < 0) {
    inner.h = 0;
    top = bottom = 0;
  }

  // The text is recorded first, inside an offset that is set once its size is known, and moved
  // above the background afterwards.
  OpList* ops = gtx.ops;
  const std::size_t textStart = ops ? ops->size() : 0;
  if (ops) ops->add(OffsetOp{});
  Context textGtx = gtx;
  textGtx.constraints = {{0, 0}, inner};
  const Dimensions content = text::layout(textGtx, text::Params{
                                                       .text = text,
                                                       .font = {face, style, weight},
                                                       .textSize = textSize,
                                                       .color = color,
                                                       .alignment = Alignment::Middle,
                                                       .maxLines = 0,
                                                       .wrapPolicy = WrapPolicy::Default,
                                                       .truncator = {},
                                                       .lineHeight = 0,
                                                       .lineHeightScale = 0,
                                                       .shaper = shaper,
                                                   });
  if (ops) ops->pop();
  const std::size_t textEnd = ops ? ops->size() : 0;

  const Size box{saturate(std::int64_t(content.size.w) + left + right),
                 saturate(std::int64_t(content.size.h) + top + bottom)};
  const Size size{std::max(std::min(std::max(min.w, box.w), max.w), 0),
                  std::max(std::min(std::max(min.h, box.h), max.h), 0)};
  // Odd free space leaves the extra pixel right of and below the box.
  const Point origin{saturate(floorHalf(std::int64_t(size.w) - box.w) + left),
                     saturate(floorHalf(std::int64_t(size.h) - box.h) + top)};
  const int firstBaseline = saturate(std::int64_t(origin.y) + content.size.h - content.baseline);
  const Dimensions dims{size, saturate(std::int64_t(size.h) - firstBaseline)};
  if (!ops) return dims;

  ops->replace(textStart, OffsetOp{{float(origin.x), float(origin.y)}});

  const RectF bounds{{0, 0}, {float(size.w), float(size.h)}};
  const float radius = float(gtx.dp(cornerRadius));
  const bool lit = button && (button->hovered() || button->focused());
  ops->add(FillRRectOp{bounds, radius, button_colors::background(background, gtx.queue != nullptr, lit)});

  if (button && !button->history().empty()) {
    bool animating = false;
    ops->add(ClipRRectOp{bounds, radius});
    for (const Press& p : button->history()) {
      const button_ink::Disc disc = button_ink::at(p, gtx.now, size);
      animating |= disc.animating;
      if (disc.color.a == 0 || disc.diameter <= 0) continue;
      ops->add(FillCircleOp{p.position, disc.diameter / 2, disc.color});
    }
    ops->pop();
    if (animating) ops->add(InvalidateOp{});
  }

  ops->moveToEnd(textStart, textEnd);

  const Rect area{{0, 0}, {size.w, size.h}};
  ops->add(InputAreaOp{area, Role::Button, gtx.queue != nullptr});
  ops->addSemanticLabel(text);
  if (button) button->addInput(gtx, area);
  return dims;
}

ButtonStyle button(const Theme& th, Clickable& clickable, std::string text) {
  return ButtonStyle{
      .text = std::move(text),
      .color = th.palette.contrastFg,
      .face = th.face,
      .style = FontStyle::Regular,
      .weight = FontWeight::Normal,
      // In single precision, in this order: size × 14 × 1/16.
      .textSize = th.textSize * 14.0f * 0.0625f,
      .background = th.palette.contrastBg,
      .cornerRadius = 4,
      .inset = {.top = 10, .bottom = 10, .left = 12, .right = 12},
      .button = &clickable,
      .shaper = th.shaper.get(),
  };
}

}  // namespace ui
