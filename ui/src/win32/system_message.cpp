/*
 * Converts between UTF-8 and UTF-16 with the Windows code page calls, and turns a Windows error
 * code into its system message as UTF-8. Each conversion first asks for the output length, then
 * fills a buffer of exactly that size.
 */
#include "win32/system_message.h"

#include <windows.h>

#include <climits>

namespace ui::win32 {

std::wstring utf16(std::string_view utf8) {
  // Empty input, or input longer than the int length the calls accept, yields an empty string.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  // A null buffer with size zero makes the call return only the needed length.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string utf8(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string narrow(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), narrow.data(), n, nullptr, nullptr);
  return narrow;
}

std::string systemMessage(unsigned long code) {
  constexpr DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  wchar_t text[1024];
  DWORD n = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text,
                           DWORD(std::size(text)), nullptr);
  // Language 0 lets the system choose a language by its own fallback order.
  if (n == 0) n = FormatMessageW(flags, nullptr, code, 0, text, DWORD(std::size(text)), nullptr);
  if (n == 0) return "winapi error #" + std::to_string(code);
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r')) --n;
  return utf8(std::wstring_view(text, n));
}

}  // namespace ui::win32
