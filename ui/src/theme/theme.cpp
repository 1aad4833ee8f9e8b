#include "ui/theme.h"

namespace ui {

Theme newTheme() {
  Theme th;
  // A default shaper costs nothing until its first use, which here never comes.
  th.shaper = std::make_shared<Shaper>();
  return th;
}

}  // namespace ui
