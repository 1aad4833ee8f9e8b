#pragma once
// The built-in font files, embedded into the program at build time (see data/embed.cmake).
#include <span>
#include <string_view>

namespace ui::font {

struct EmbeddedFont {
  std::string_view fileName;  // the file it was taken from, for messages
  std::span<const unsigned char> data;
};

// The twelve files in the collection's order (the table is generated from data/embed.cmake).
std::span<const EmbeddedFont> embeddedFonts();

}  // namespace ui::font
