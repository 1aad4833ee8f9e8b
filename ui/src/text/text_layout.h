#pragma once
// The label text layout: breaks, places and paints text into a layout context. Labels use it
// directly; the button lays its text out with it inside its insets.
#include <string_view>

#include "ui/layout.h"
#include "ui/shaper.h"
#include "ui/text.h"

namespace ui::text {

struct Params {
  std::string_view text;
  FontRequest font;
  float textSize = 0;        // sp
  Color color;
  Alignment alignment = Alignment::Start;
  int maxLines = 0;          // 0: no limit
  WrapPolicy wrapPolicy = WrapPolicy::Default;
  std::string_view truncator;
  float lineHeight = 0;      // sp; 0: the pixel size
  float lineHeightScale = 0; // 0: 1.2
  Shaper* shaper = nullptr;
};

// Lays `p.text` out within gtx.constraints and records its painting into gtx.ops at the current
// origin (the widget that shows the text describes its own area). Reports the glyph boxes'
// extent clamped to the constraints and the baseline (distance from the reported bottom edge up
// to the first baseline).
Dimensions layout(Context& gtx, const Params& p);

}  // namespace ui::text
