#pragma once
// Settings of laid-out text that widgets share with the text layout.
#include <cstdint>

namespace ui {

enum class Alignment : std::uint8_t { Start, End, Middle };
// Default: a word is broken between grapheme clusters only when it does not fit on a line by
// itself. Words: never broken. Graphemes: lines break between any clusters.
enum class WrapPolicy : std::uint8_t { Default, Words, Graphemes };

}  // namespace ui
