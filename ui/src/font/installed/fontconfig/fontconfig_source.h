#pragma once
// Installed fonts as fontconfig knows them. fontconfig's own cache plays the part of the font
// index: it is read instead of the font files.
#include <memory>
#include <string>

#include "font/installed_fonts.h"

namespace ui::font {

// Scans with the configuration in `configFile`, or fontconfig's usual configuration when it is
// empty.
std::unique_ptr<InstalledFonts> scanFontconfig(const std::string& configFile);

}  // namespace ui::font
