#pragma once
// The system's own words for a Windows error code, as failure texts quote them.
#include <string>
#include <string_view>

namespace ui::win32 {

// The message in US English where the system has one, else in its default language, else
// "winapi error #" and the code in decimal; as UTF-8, without the line break at its end.
std::string systemMessage(unsigned long code);

// UTF-8 to UTF-16 and back; invalid UTF-8 becomes U+FFFD.
std::wstring utf16(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

}  // namespace ui::win32
