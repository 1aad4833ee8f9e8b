// Temporary stand-in until the button lands; delete when it does.
#include "ui/button.h"
namespace ui {
void Clickable::update(Context&) {}
void Clickable::addInput(Context&, Rect) const {}
Dimensions ButtonStyle::layout(Context& gtx) const { return {gtx.constraints.min, 0}; }
ButtonStyle button(const Theme& th, Clickable& c, std::string text) {
  ButtonStyle b;
  b.text = std::move(text);
  b.button = &c;
  b.shaper = th.shaper.get();
  return b;
}
}  // namespace ui
