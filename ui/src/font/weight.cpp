/*
 * Passes through weights 100 to 900 in hundreds; anything else gives 400.
 */
#include "ui/font.h"

namespace ui {

int weightClass(FontWeight w) {
  const int c = static_cast<int>(w);
  return (c >= 100 && c <= 900 && c % 100 == 0) ? c : 400;
}

}  // namespace ui
