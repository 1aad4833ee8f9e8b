#include "font/font_file.h"

namespace ui::font {

// POSIX file names are bytes, and UTF-8 ones need no conversion.
FT_Error openFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
  return FT_New_Face(library, path.c_str(), index, face);
}

}  // namespace ui::font
