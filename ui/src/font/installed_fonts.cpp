#include "font/installed_fonts.h"

#include <string>

#include "font/debug.h"

namespace ui::font {

const InstalledFonts& installedFonts() {
  // Never destroyed: shapers on other threads may still refer to it while the process exits.
  static const InstalledFonts* const fonts = [] {
    std::unique_ptr<InstalledFonts> scan = scanInstalledFonts();
    textDebug(std::to_string(scan->fonts().size()) + " installed fonts found");
    return scan.release();
  }();
  return *fonts;
}

}  // namespace ui::font
