/*
 * Builds the table of embedded font files. Each file name is paired with the bytes between the
 * start and end symbols that the generated assembly defines for it. The table is a function-local
 * static, built on the first call and shared after that, and its order is the order in which the
 * built-in collection parses its faces.
 */
#include "font/builtin_data.h"

// Symbols defined by the generated font_data.S.
extern "C" {
extern const unsigned char ui_font_data_0[], ui_font_data_0_end[];
extern const unsigned char ui_font_data_1[], ui_font_data_1_end[];
extern const unsigned char ui_font_data_2[], ui_font_data_2_end[];
extern const unsigned char ui_font_data_3[], ui_font_data_3_end[];
extern const unsigned char ui_font_data_4[], ui_font_data_4_end[];
extern const unsigned char ui_font_data_5[], ui_font_data_5_end[];
extern const unsigned char ui_font_data_6[], ui_font_data_6_end[];
extern const unsigned char ui_font_data_7[], ui_font_data_7_end[];
extern const unsigned char ui_font_data_8[], ui_font_data_8_end[];
extern const unsigned char ui_font_data_9[], ui_font_data_9_end[];
extern const unsigned char ui_font_data_10[], ui_font_data_10_end[];
extern const unsigned char ui_font_data_11[], ui_font_data_11_end[];
}

namespace ui::font {

namespace {
// The end symbol marks one past the last byte, so the span's size is the file's length.
std::span<const unsigned char> between(const unsigned char* begin, const unsigned char* end) {
  return {begin, end};
}
}  // namespace

const std::array<EmbeddedFont, 12>& embeddedFonts() {
  // Entry i must use symbol pair ui_font_data_i; swapping two pairs here would give each file the
  // other's bytes under the wrong name.
  static const std::array<EmbeddedFont, 12> fonts{{
      {"Go-Regular.ttf", between(ui_font_data_0, ui_font_data_0_end)},
      {"Go-Italic.ttf", between(ui_font_data_1, ui_font_data_1_end)},
      {"Go-Bold.ttf", between(ui_font_data_2, ui_font_data_2_end)},
      {"Go-Bold-Italic.ttf", between(ui_font_data_3, ui_font_data_3_end)},
      {"Go-Medium.ttf", between(ui_font_data_4, ui_font_data_4_end)},
      {"Go-Medium-Italic.ttf", between(ui_font_data_5, ui_font_data_5_end)},
      {"Go-Mono.ttf", between(ui_font_data_6, ui_font_data_6_end)},
      {"Go-Mono-Bold.ttf", between(ui_font_data_7, ui_font_data_7_end)},
      {"Go-Mono-Bold-Italic.ttf", between(ui_font_data_8, ui_font_data_8_end)},
      {"Go-Mono-Italic.ttf", between(ui_font_data_9, ui_font_data_9_end)},
      {"Go-Smallcaps.ttf", between(ui_font_data_10, ui_font_data_10_end)},
      {"Go-Smallcaps-Italic.ttf", between(ui_font_data_11, ui_font_data_11_end)},
  }};
  return fonts;
}

}  // namespace ui::font
