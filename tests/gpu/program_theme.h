#pragma once
// The theme as the program makes it: the defaults, with a shaper over the built-in collection.
// One per test program, made on first use.
#include <memory>

#include "ui/font.h"
#include "ui/shaper.h"
#include "ui/theme.h"

namespace ui::test {

inline Theme& programTheme() {
  static Theme th = [] {
    Theme t = newTheme();
    t.shaper = std::make_shared<Shaper>(withCollection(builtinCollection()));
    return t;
  }();
  return th;
}

}  // namespace ui::test
