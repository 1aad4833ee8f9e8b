#pragma once
// What a font file holds, as the installed-font map needs it: each usable face's family names,
// traits and coverage, read with FreeType.
#include <string>
#include <vector>

#include "font/installed_fonts.h"
#include "ui/error.h"

namespace ui::font {

// The usable faces of the file at `path` (UTF-8): scalable TrueType or CFF outlines with a
// Unicode character map. A file that is there but holds none gives an empty list; an error means
// the file could not be opened at all.
Result<std::vector<InstalledFont>> describeFontFile(const std::string& path);

}  // namespace ui::font
