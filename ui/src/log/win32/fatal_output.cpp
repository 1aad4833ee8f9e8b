#include <windows.h>

#include <climits>
#include <string>

#include "log/fatal_output.h"

namespace ui::fatal_output {
namespace {

// Standard error, or, when the process has no standard-error handle at all (a null handle, not
// an invalid one), the debugger output, without the date and time header.
enum class Destination { StandardError, DebuggerOutput };

const Destination destination =
    GetStdHandle(STD_ERROR_HANDLE) == nullptr ? Destination::DebuggerOutput : Destination::StandardError;

// UTF-8 to UTF-16; invalid sequences become U+FFFD, which is what the conversion does by default.
std::wstring utf16(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

}  // namespace

bool takesHeader() { return destination == Destination::StandardError; }

void write(std::string_view line) {
  if (destination == Destination::DebuggerOutput) {
    // The channel takes a NUL-terminated string: a line holding a NUL would arrive cut short.
    if (line.find('\0') == std::string_view::npos) OutputDebugStringW(utf16(line).c_str());
    return;
  }
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(err, &mode)) {
    // A console shows Unicode only through its UTF-16 interface, whatever its code page.
    std::wstring wide = utf16(line);
    WriteConsoleW(err, wide.data(), DWORD(wide.size()), &written, nullptr);
  } else if (line.size() <= MAXDWORD) {
    // A file or a pipe gets the bytes as they are.
    WriteFile(err, line.data(), DWORD(line.size()), &written, nullptr);
  }
}

std::tm localTime(std::time_t t) {
  std::tm local{};
  if (localtime_s(&local, &t) != 0) gmtime_s(&local, &t);
  return local;
}

}  // namespace ui::fatal_output
