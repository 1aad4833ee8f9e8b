#pragma once
// The per-frame layout context that widgets lay out into.
#include <string>

#include "ui/event.h"
#include "ui/geometry.h"
#include "ui/input.h"
#include "ui/ops.h"
#include "ui/unit.h"

namespace ui {

struct Constraints {
  Size min, max;
};

struct Dimensions {
  Size size;
  int baseline = 0;  // distance from the bottom edge up to the first baseline
};

struct Locale {
  std::string language;  // empty: none
  bool rightToLeft = false;
};

struct Context {
  Constraints constraints;
  Metric metric;
  input::Queue* queue = nullptr;
  Time now;
  Locale locale;
  OpList* ops = nullptr;

  int dp(float v) const { return metric.dp(v); }
  int sp(float v) const { return metric.sp(v); }
};

// Clears `ops` and makes the frame's context: exact constraints of the client size less the
// insets; a non-zero inset (NaN counts as non-zero) records an offset by the left and top insets
// as the list's first operation.
Context newContext(OpList& ops, const FrameEvent& e);

}  // namespace ui
