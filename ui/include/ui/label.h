#pragma once
// A label: text laid out and painted, nothing else.
#include <string>
#include <string_view>

#include "ui/font.h"
#include "ui/layout.h"
#include "ui/shaper.h"
#include "ui/text.h"
#include "ui/theme.h"

namespace ui {

struct LabelStyle {
  std::string face;
  FontStyle style = FontStyle::Regular;
  FontWeight weight = FontWeight::Normal;
  Color color;
  Color selectionColor;
  Alignment alignment = Alignment::Start;
  int maxLines = 0;  // 0: no limit
  WrapPolicy wrapPolicy = WrapPolicy::Default;
  std::string truncator;
  // Not owned: the text must outlive the layout call. A style lives for one frame, so the text
  // can sit in the frame's own buffer and a steady frame allocates nothing for it.
  std::string_view text;
  float textSize = 0;        // sp
  float lineHeight = 0;      // sp; 0: the text's pixel size
  float lineHeightScale = 0; // 0: 1.2
  Shaper* shaper = nullptr;

  Dimensions layout(Context& gtx) const;
};

// The theme's first-level heading style for `text` (kept as a view, see LabelStyle::text).
LabelStyle h1(const Theme& th, std::string_view text);

}  // namespace ui
