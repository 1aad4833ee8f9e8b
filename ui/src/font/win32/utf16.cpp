/*
 * Converts text between UTF-8 and UTF-16 with the Windows conversion calls, each in two passes:
 * the first, with no buffer, gets the length, and the second fills a string of exactly that size.
 */
#include "font/win32/utf16.h"

#include <climits>

#include <windows.h>

namespace ui::font {

std::optional<std::wstring> toUtf16(std::string_view utf8) {
  // Handled first because a zero length makes the call return 0, which would read as failure.
  if (utf8.empty()) return std::wstring();
  // The calls take an int length, so longer input is refused rather than cut short.
  if (utf8.size() > INT_MAX) return std::nullopt;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::optional<std::string> toUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  if (utf16.size() > INT_MAX) return std::nullopt;
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), int(utf16.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), int(utf16.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace ui::font
