/*
 * Deleters let std::unique_ptr release FreeType libraries and faces, and HarfBuzz fonts and
 * buffers, through their own destroy calls. Each owner therefore frees them on every path out,
 * early error returns included.
 */
#pragma once
// Owning handles for the FreeType and HarfBuzz objects the font concern holds.
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace ui::font {

struct FtLibraryFree { void operator()(FT_Library l) const { FT_Done_FreeType(l); } };
struct FtFaceFree { void operator()(FT_Face f) const { FT_Done_Face(f); } };
struct HbFontFree { void operator()(hb_font_t* f) const { hb_font_destroy(f); } };
struct HbBufferFree { void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); } };

using FtLibrary = std::unique_ptr<FT_LibraryRec_, FtLibraryFree>;
using FtFace = std::unique_ptr<FT_FaceRec_, FtFaceFree>;
using HbFont = std::unique_ptr<hb_font_t, HbFontFree>;
using HbBuffer = std::unique_ptr<hb_buffer_t, HbBufferFree>;

}  // namespace ui::font
