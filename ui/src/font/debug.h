#pragma once
// Text debugging: diagnostic lines on standard error, off unless VUREL_DEBUG_TEXT=1.
#include <string_view>

namespace ui::font {

bool textDebugEnabled();

// Writes "text: <line>" to standard error when text debugging is on.
void textDebug(std::string_view line);

}  // namespace ui::font
