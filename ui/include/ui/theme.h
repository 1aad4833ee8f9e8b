#pragma once
// The toolkit's defaults for widget styles.
#include <memory>
#include <string>

#include "ui/geometry.h"
#include "ui/shaper.h"

namespace ui {

struct Palette {
  Color bg{255, 255, 255, 255};
  Color fg{0, 0, 0, 255};
  Color contrastBg{63, 81, 181, 255};
  Color contrastFg{255, 255, 255, 255};
};

// A vector icon; nothing in this program draws the theme's icons, so they are kept as data.
struct Icon {
  std::string_view name;
};

struct Icons {
  Icon checkBoxChecked{"check box on"};
  Icon checkBoxUnchecked{"check box off"};
  Icon radioChecked{"radio button on"};
  Icon radioUnchecked{"radio button off"};
};

struct Theme {
  std::shared_ptr<Shaper> shaper;
  Palette palette;
  float textSize = 16;  // sp
  Icons icons;
  std::string face;     // empty: the shaper's default family list
  float fingerSize = 38;  // dp
};

// A theme with the defaults; its shaper is a default one, set up at its first use.
Theme newTheme();

}  // namespace ui
