/*
 * Lays out a label's text through the text layout and, when an op list is present, records the
 * label's area and its full text for describing the window's content. h1 builds a light heading
 * style from a theme's face, foreground colour, text size and shaper.
 */
#include "ui/label.h"

#include <algorithm>

#include "text/text_layout.h"

namespace ui {

Dimensions LabelStyle::layout(Context& gtx) const {
  // Each text setting of the style is passed through as is. The dimensions returned are the text's
  // own, not the input area registered below.
  const Dimensions dims = text::layout(gtx, text::Params{
                               .text = text,
                               .font = {face, style, weight},
                               .textSize = textSize,
                               .color = color,
                               .alignment = alignment,
                               .maxLines = maxLines,
                               .wrapPolicy = wrapPolicy,
                               .truncator = truncator,
                               .lineHeight = lineHeight,
                               .lineHeightScale = lineHeightScale,
                               .shaper = shaper,
                           });
  // The label's area and its whole text, for whoever describes the window's content.
  if (gtx.ops) {
    // Negative maximum constraints clamp to zero, so the area registered below is never inverted.
    const Size area{std::max(gtx.constraints.max.w, 0), std::max(gtx.constraints.max.h, 0)};
    gtx.ops->add(InputAreaOp{Rect{{0, 0}, {area.w, area.h}}, Role::Label, true});
    gtx.ops->addSemanticLabel(text);
  }
  return dims;
}

LabelStyle h1(const Theme& th, std::string_view text) {
  Color selection = th.palette.contrastBg;
  // Selection keeps the contrast background's colour at 96/255 of its opacity, in integer
  // arithmetic: alpha 255 gives 96, and alpha 128 gives 12288/255, truncated to 48.
  selection.a = std::uint8_t(unsigned(selection.a) * 96 / 255);
  LabelStyle l;
  l.face = th.face;
  l.weight = FontWeight::Light;
  l.color = th.palette.fg;
  l.selectionColor = selection;
  l.alignment = Alignment::Start;
  l.text = text;
  // In single precision, in this order: (size × 96) × 1/16.
  l.textSize = (th.textSize * 96.0f) * 0.0625f;
  l.shaper = th.shaper.get();
  return l;
}

}  // namespace ui
