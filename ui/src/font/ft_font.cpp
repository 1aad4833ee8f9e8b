/*
 * Builds an FtFont from memory or a file, then serves metrics, coverage, shaping and rasterisation
 * from it. Both constructors go through finish, which takes ownership of a private FreeType
 * library and the face, checks for outlines and a Unicode cmap, reads traits and metrics, copies
 * coverage and wraps the face in a HarfBuzz font. shape, rasterize and inkBounds each set the
 * face's pixel size under mutex_ before using it, because that size is state of the one shared
 * face.
 */
#include "font/ft_font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <hb-ft.h>
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "font/font_file.h"

namespace ui::font {

namespace {

// Layout must match shaping at 1/64 px, so outlines are never hinted.
constexpr FT_Int32 loadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Bitmaps larger than this are refused rather than allocated.
constexpr long long maxBitmapBytes = 64ll << 20;

Result<FtLibrary> newLibrary() {
  FT_Library raw = nullptr;
  if (FT_Error e = FT_Init_FreeType(&raw); e != 0) {
    return std::unexpected(Error{"FreeType: FT_Init_FreeType failed (error " + std::to_string(e) + ")"});
  }
  return FtLibrary(raw);
}

}  // namespace

Result<std::shared_ptr<FtFont>> FtFont::fromMemory(std::span<const unsigned char> data,
                                                   std::string_view name) {
  auto library = newLibrary();
  if (!library) return std::unexpected(library.error());
  FT_Face face = nullptr;
  // Only face 0 of the data is read.
  if (FT_Error e = FT_New_Memory_Face(library->get(), data.data(), FT_Long(data.size()), 0, &face);
      e != 0) {
    return std::unexpected(Error{"FreeType: cannot parse font " + std::string(name) + " (error " + std::to_string(e) + ")"});
  }
  return finish(std::move(*library), face, name);
}

Result<std::shared_ptr<FtFont>> FtFont::fromFile(const std::string& path, int index) {
  auto library = newLibrary();
  if (!library) return std::unexpected(library.error());
  FT_Face face = nullptr;
  if (FT_Error e = openFontFile(library->get(), path, index, &face); e != 0) {
    return std::unexpected(
        Error{"FreeType: cannot open font " + path + " face " + std::to_string(index) + " (error " + std::to_string(e) + ")"});
  }
  return finish(std::move(*library), face, path);
}

Result<std::shared_ptr<FtFont>> FtFont::finish(FtLibrary library, FT_Face rawFace, std::string_view name) {
  auto font = std::shared_ptr<FtFont>(new FtFont());
  font->library_ = std::move(library);
  font->face_.reset(rawFace);
  FT_Face face = rawFace;
  // face_ owns the face from here on, so each failed check below frees it and the library through
  // their handles.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    return std::unexpected(Error{"FreeType: font " + std::string(name) + " has no outlines"});
  }
  // Prefer a Unicode cmap; FreeType picks one by default when there is one.
  if (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
      return std::unexpected(Error{"FreeType: font " + std::string(name) + " has no Unicode character map"});
    }
  }

  font->family_ = face->family_name != nullptr ? face->family_name : "";
  font->style_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? FontStyle::Italic : FontStyle::Regular;
  // FreeType reports an OS/2 version of 0xFFFF when the font has no such table; in that case the
  // bold flag gives 700 or 400.
  if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF) {
    font->weightClass_ = os2->usWeightClass;
  } else {
    font->weightClass_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
  }
  font->unitsPerEm_ = face->units_per_EM;
  font->ascent_ = face->ascender;
  // FreeType's descender is negative, so descent is kept as a positive distance.
  font->descent_ = -face->descender;
  // The gap is what height adds over ascender minus descender, and it is never negative: ascender
  // 800, descender -200 and height 1100 give 100.
  font->lineGap_ = std::max(0, face->height - (face->ascender - face->descender));

  // Coverage is copied out once so that hasChar never touches FreeType (and needs no lock).
  for (FT_UInt gid = 0, c = FT_Get_First_Char(face, &gid); gid != 0; c = FT_Get_Next_Char(face, c, &gid)) {
    font->coverage_.add(static_cast<char32_t>(c));
  }

  font->hbFont_.reset(hb_ft_font_create_referenced(face));
  // HarfBuzz loads glyphs with the same unhinted flags that rasterize and inkBounds use, so
  // shaping measures the same outlines that are drawn.
  hb_ft_font_set_load_flags(font->hbFont_.get(), FT_LOAD_DEFAULT | loadFlags);
  return font;
}

bool FtFont::hasChar(char32_t c) const { return coverage_.contains(c); }

void FtFont::shape(hb_buffer_t* buffer, int pixelSize) const {
  std::lock_guard lock(mutex_);
  // Out-of-range sizes are clamped here, whereas rasterize refuses them. hb_ft_font_changed makes
  // HarfBuzz take up the new size before shaping.
  FT_Set_Pixel_Sizes(face_.get(), 0, FT_UInt(std::clamp(pixelSize, 1, maxPixelSize)));
  hb_ft_font_changed(hbFont_.get());
  hb_shape(hbFont_.get(), buffer, nullptr, 0);
}

GlyphBitmap FtFont::rasterize(std::uint32_t glyph, int pixelSize, int subpixel64) const {
  GlyphBitmap out;
  if (pixelSize < 1 || pixelSize > maxPixelSize) return out;
  std::lock_guard lock(mutex_);
  FT_Face face = face_.get();
  if (glyph >= FT_ULong(face->num_glyphs)) return out;
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return out;
  // The pen shifts the outline right by subpixel64/64 px, so 32 is half a pixel. The transform is
  // cleared before the load result is checked, so later loads of this shared face are unshifted.
  FT_Vector pen{subpixel64, 0};
  FT_Set_Transform(face, nullptr, &pen);
  FT_Error e = FT_Load_Glyph(face, glyph, loadFlags);
  FT_Set_Transform(face, nullptr, nullptr);
  if (e != 0) return out;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return out;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // The pixel size comes from the 26.6 control box plus slack and is checked before
  // FT_Render_Glyph allocates: a box of 640 by 1280 units gives 12 by 22.
  const long long w = (box.xMax - box.xMin) / 64 + 2, h = (box.yMax - box.yMin) / 64 + 2;
  if (w * h > maxBitmapBytes) return out;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  // Only 8-bit gray with 256 levels is copied as coverage bytes; any other pixel mode gives an
  // empty bitmap.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.num_grays != 256) return out;
  if (bm.width == 0 || bm.rows == 0) return out;  // blank glyphs such as the space
  out.width = int(bm.width);
  out.height = int(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  for (int y = 0; y < out.height; ++y) {
    // pitch can exceed the width, or be negative for bottom-up bitmaps, so rows are copied one at
    // a time into a tightly packed buffer.
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    std::memcpy(out.coverage.data() + std::size_t(y) * std::size_t(out.width), row, std::size_t(out.width));
  }
  return out;
}

InkBounds FtFont::inkBounds(std::uint32_t glyph, int pixelSize) const {
  InkBounds out;
  if (pixelSize < 1 || pixelSize > maxPixelSize) return out;
  std::lock_guard lock(mutex_);
  FT_Face face = face_.get();
  if (glyph >= FT_ULong(face->num_glyphs)) return out;
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return out;
  if (FT_Load_Glyph(face, glyph, loadFlags) != 0) return out;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return out;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  // 26.6 to whole pixels, outwards: floor for the low edges, ceiling for the high ones.
  auto floorPx = [](FT_Pos v) { return long(v >> 6); };
  // Arithmetic shifts round both ways: an xMin of -10 floors to -1, and an xMax of 130 ceils to 3.
  auto ceilPx = [](FT_Pos v) { return long((v + 63) >> 6); };
  const long left = floorPx(box.xMin), right = ceilPx(box.xMax);
  const long bottom = floorPx(box.yMin), top = ceilPx(box.yMax);
  if (right <= left || top <= bottom) return out;  // blank glyphs such as the space
  out = {int(left), int(top), int(right - left), int(top - bottom)};
  return out;
}

}  // namespace ui::font
