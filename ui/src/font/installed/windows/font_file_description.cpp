#include "font/installed/windows/font_file_description.h"

#include <algorithm>
#include <string_view>

#include <ft2build.h>
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <unicode/ustring.h>

#include "font/font_file.h"
#include "font/handles.h"

namespace ui::font {

namespace {

// CSS font-stretch percentages of the OpenType width classes 1 to 9, rounded as fontconfig does.
constexpr int widthPercent[] = {50, 63, 75, 87, 100, 113, 125, 150, 200};

// A Windows-platform name record: UTF-16, big-endian. Unpaired surrogates become U+FFFD.
std::string nameText(const FT_SfntName& name) {
  std::u16string utf16(name.string_len / 2, u'\0');
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    utf16[i] = char16_t(name.string[2 * i] << 8 | name.string[2 * i + 1]);
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(nullptr, 0, &length, utf16.data(), int32_t(utf16.size()), 0xFFFD, nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  std::string out(std::size_t(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), length, &length, utf16.data(), int32_t(utf16.size()), 0xFFFD, nullptr, &status);
  return U_SUCCESS(status) ? out : std::string();
}

// Every family name the face gives, typographic family before the legacy one and US English
// before other languages; FreeType's family name when the naming table has none.
std::vector<std::string> familyNames(FT_Face face) {
  struct Named { int rank; std::string text; };
  std::vector<Named> found;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT) continue;
    if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_UCS_4) continue;
    if (name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY && name.name_id != TT_NAME_ID_FONT_FAMILY) continue;
    std::string text = nameText(name);
    if (text.empty()) continue;
    const int rank = (name.name_id == TT_NAME_ID_TYPOGRAPHIC_FAMILY ? 0 : 2) +
                     (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1);
    found.push_back({rank, std::move(text)});
  }
  std::ranges::stable_sort(found, {}, &Named::rank);
  std::vector<std::string> out;
  for (Named& n : found) {
    if (std::ranges::find(out, n.text) == out.end()) out.push_back(std::move(n.text));
  }
  if (out.empty() && face->family_name != nullptr && face->family_name[0] != '\0') out.emplace_back(face->family_name);
  return out;
}

// The face's description, or nothing when it is not one the toolkit can use.
std::optional<InstalledFont> describeFace(FT_Face face, const std::string& path, int index) {
  // FreeType opens these and HarfBuzz shapes them through FreeType.
  const std::string_view format = FT_Get_Font_Format(face) != nullptr ? FT_Get_Font_Format(face) : "";
  if (!FT_IS_SCALABLE(face) || (format != "TrueType" && format != "CFF")) return std::nullopt;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return std::nullopt;
  InstalledFont font;
  font.families = familyNames(face);
  if (font.families.empty()) return std::nullopt;
  font.path = path;
  font.index = index;
  // As FtFont reads them once the font is opened for drawing.
  font.traits.style = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? FontStyle::Italic : FontStyle::Regular;
  font.traits.weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
  if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF) {
    font.traits.weightClass = os2->usWeightClass;
    if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) font.traits.width = widthPercent[os2->usWidthClass - 1];
  }
  for (FT_UInt gid = 0, c = FT_Get_First_Char(face, &gid); gid != 0; c = FT_Get_Next_Char(face, c, &gid)) {
    font.coverage.add(static_cast<char32_t>(c));
  }
  return font;
}

}  // namespace

Result<std::vector<InstalledFont>> describeFontFile(const std::string& path) {
  FT_Library rawLibrary = nullptr;
  if (FT_Error e = FT_Init_FreeType(&rawLibrary); e != 0) {
    return std::unexpected(Error{"FreeType: FT_Init_FreeType failed (error " + std::to_string(e) + ")"});
  }
  const FtLibrary library(rawLibrary);
  std::vector<InstalledFont> fonts;
  FT_Long faces = 1;
  for (FT_Long index = 0; index < faces; ++index) {
    FT_Face raw = nullptr;
    const FT_Error e = openFontFile(library.get(), path, index, &raw);
    if (e == FT_Err_Cannot_Open_Resource) return std::unexpected(Error{"cannot open font file " + path});
    if (e != 0) continue;  // not a font, or a damaged face: the file's other faces may still do
    const FtFace face(raw);
    if (index == 0) faces = face->num_faces;
    if (auto f = describeFace(face.get(), path, int(index))) fonts.push_back(std::move(*f));
  }
  return fonts;
}

}  // namespace ui::font
