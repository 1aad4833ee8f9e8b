// Temporary stand-in until the theme lands; delete when it does.
#include "ui/theme.h"
namespace ui {
Theme newTheme() { return Theme{}; }
}  // namespace ui
