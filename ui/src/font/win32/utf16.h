#pragma once
// Conversions between the toolkit's UTF-8 and the UTF-16 of the Windows API.
#include <optional>
#include <string>
#include <string_view>

namespace ui::font {

// Nothing when the input is not valid UTF-8 (or UTF-16).
std::optional<std::wstring> toUtf16(std::string_view utf8);
std::optional<std::string> toUtf8(std::wstring_view utf16);

}  // namespace ui::font
