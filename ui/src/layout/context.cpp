#include <algorithm>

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
    size.w -= left + e.metric.dp(in.right);
    size.h -= top + e.metric.dp(in.bottom);
    size.w = std::max(size.w, 0);
    size.h = std::max(size.h, 0);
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
