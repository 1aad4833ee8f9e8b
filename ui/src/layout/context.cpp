#include <algorithm>
#include <cstdint>
#include <limits>

#include "ui/layout.h"

namespace ui {

Context newContext(OpList& ops, const FrameEvent& e) {
  ops.reset();
  Size size = e.size;
  const Insets& in = e.insets;
  // Written as negations so that NaN counts as non-zero.
  bool inset = !(in.top == 0) || !(in.bottom == 0) || !(in.left == 0) || !(in.right == 0);
  if (inset) {
    int left = e.metric.dp(in.left), top = e.metric.dp(in.top);
    ops.add(OffsetOp{{float(left), float(top)}});
    // In 64 bits and saturated, so that no inset an int holds overflows.
    auto shrink = [](int by, int a, int b) {
      return int(std::clamp<std::int64_t>(std::int64_t(by) - a - b, 0, std::numeric_limits<int>::max()));
    };
    size.w = shrink(size.w, left, e.metric.dp(in.right));
    size.h = shrink(size.h, top, e.metric.dp(in.bottom));
  }
  return Context{
      .constraints = {size, size},
      .metric = e.metric,
      .queue = e.queue,
      .now = e.now,
      .locale = {},
      .ops = &ops,
  };
}

}  // namespace ui
