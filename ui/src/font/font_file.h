#pragma once
// Opening a font file for FreeType by its path in UTF-8, whatever the system's own way of naming
// files (one definition per platform, in font/<platform>/).
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ui::font {

// FT_New_Face by a UTF-8 path. A file that cannot be opened at all gives
// FT_Err_Cannot_Open_Resource; any other error means the file is there but holds no such face.
FT_Error openFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face);

}  // namespace ui::font
