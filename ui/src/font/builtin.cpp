// The built-in collection: parsed from the embedded data by the first caller in the process.
#include <vector>

#include "font/builtin_data.h"
#include "font/debug.h"
#include "font/ft_font.h"
#include "ui/font.h"

namespace ui {

namespace {

// The weight whose class the font declares; Normal when that is none of the nine.
FontWeight filedWeight(int declaredClass) {
  const auto w = static_cast<FontWeight>(declaredClass);
  return weightClass(w) == declaredClass ? w : FontWeight::Normal;
}

std::vector<FontFace> parseCollection() {
  std::vector<FontFace> faces;
  for (const font::EmbeddedFont& file : font::embeddedFonts()) {
    auto font = font::FtFont::fromMemory(file.data, file.fileName);
    if (!font) {
      // Cannot happen with the data checked in at build time; keep the others usable anyway.
      font::textDebug(font.error().text);
      continue;
    }
    const font::FtFont& f = **font;
    faces.push_back(FontFace{std::string(f.family()), f.style(), filedWeight(f.declaredWeightClass()),
                             std::move(*font)});
  }
  return faces;
}

}  // namespace

std::span<const FontFace> builtinCollection() {
  // A function-local static makes a second caller wait for the first and share its result. It is
  // never destroyed: the UI thread may still rasterise from it while the process exits.
  static const std::vector<FontFace>* const faces = new std::vector<FontFace>(parseCollection());
  return *faces;
}

}  // namespace ui
