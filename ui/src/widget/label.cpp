#include "ui/label.h"

#include "text/layout.h"

namespace ui {

Dimensions LabelStyle::layout(Context& gtx) const {
  return text::layout(gtx, text::Params{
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
}

LabelStyle h1(const Theme& th, std::string text) {
  Color selection = th.palette.contrastBg;
  selection.a = std::uint8_t(unsigned(selection.a) * 96 / 255);
  LabelStyle l;
  l.face = th.face;
  l.weight = FontWeight::Light;
  l.color = th.palette.fg;
  l.selectionColor = selection;
  l.alignment = Alignment::Start;
  l.text = std::move(text);
  // In single precision, in this order: (size × 96) × 1/16.
  l.textSize = (th.textSize * 96.0f) * 0.0625f;
  l.shaper = th.shaper.get();
  return l;
}

}  // namespace ui
