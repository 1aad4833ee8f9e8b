#include <windows.h>

#include <string>

#include "log/fatal_output.h"
#include "win32/system_message.h"

namespace ui::fatal_output {
namespace {

// Standard error, or, when the process has no standard-error handle at all (a null handle, not
// an invalid one), the debugger output, without the date and time header.
enum class Destination { StandardError, DebuggerOutput };

const Destination destination =
    GetStdHandle(STD_ERROR_HANDLE) == nullptr ? Destination::DebuggerOutput : Destination::StandardError;

}  // namespace

bool takesHeader() { return destination == Destination::StandardError; }

void write(std::string_view line) {
  if (destination == Destination::DebuggerOutput) {
    // The channel takes a NUL-terminated string: a line holding a NUL would arrive cut short.
    if (line.find('\0') == std::string_view::npos) OutputDebugStringW(win32::utf16(line).c_str());
    return;
  }
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(err, &mode)) {
    // A console shows Unicode only through its UTF-16 interface, whatever its code page.
    std::wstring wide = win32::utf16(line);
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
