// Temporary stand-in until the label lands; delete when it does.
#include "ui/label.h"
namespace ui {
Dimensions LabelStyle::layout(Context& gtx) const { return {gtx.constraints.min, 0}; }
LabelStyle h1(const Theme& th, std::string text) {
  LabelStyle l;
  l.text = std::move(text);
  l.shaper = th.shaper.get();
  return l;
}
}  // namespace ui
