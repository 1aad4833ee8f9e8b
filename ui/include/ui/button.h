#pragma once
// The filled button and its click state.
#include <string>

#include "ui/clickable.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace ui {

struct ButtonInset {
  float top = 0, bottom = 0, left = 0, right = 0;  // dp
};

struct ButtonStyle {
  std::string text;
  Color color;             // text colour
  std::string face;
  FontStyle style = FontStyle::Regular;
  FontWeight weight = FontWeight::Normal;
  float textSize = 0;      // sp
  Color background;
  float cornerRadius = 0;  // dp
  ButtonInset inset;
  Clickable* button = nullptr;
  Shaper* shaper = nullptr;

  Dimensions layout(Context& gtx) const;
};

// The theme's filled button: contrast colours, 4 dp corners, 10/12 dp insets, 14/16 text size.
ButtonStyle button(const Theme& th, Clickable& clickable, std::string text);

}  // namespace ui
