#pragma once
// The press ink: a light-grey disc for each press that grows and fades with time.
#include "ui/clickable.h"

namespace ui::button_ink {

struct Disc {
  float diameter = 0;
  Color color;             // light grey, translucent
  bool animating = false;  // whether it will look different in a later frame
};

// The disc of `press` at `now`, for a button of `size`.
Disc at(const Press& press, Time now, Size size);

}  // namespace ui::button_ink
