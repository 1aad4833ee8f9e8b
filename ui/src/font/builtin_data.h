#pragma once
// The built-in font files, embedded into the program at build time (see data/embed.cmake).
#include <array>
#include <span>
#include <string_view>

namespace ui::font {

struct EmbeddedFont {
  std::string_view fileName;  // the file it was taken from, for messages
  std::span<const unsigned char> data;
};

// The twelve files in the collection's order.
const std::array<EmbeddedFont, 12>& embeddedFonts();

}  // namespace ui::font
