#pragma once
// The font substitutes that Windows keeps in the registry (FontSubstitutes): a family name, and
// the family that stands in for it.
#include <string>
#include <string_view>
#include <vector>

namespace ui::font {

struct FontSubstitute {
  std::string family;      // UTF-8, without the character-set suffix ("Arial,0" is "Arial")
  std::string substitute;
};

// Empty when the key cannot be read.
std::vector<FontSubstitute> readFontSubstitutes();

// The substitutes for `family` (compared as the font map compares family names), in the
// registry's order, without repeats and without `family` itself.
std::vector<std::string> substitutesFor(const std::vector<FontSubstitute>& table, std::string_view family);

}  // namespace ui::font
