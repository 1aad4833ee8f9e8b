#pragma once
// What the Windows tests that start a child process and watch it share: a handle that closes
// itself, and the text a child sent to the debugger output.
#include <windows.h>

#include <string>

namespace testsupport {

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE h) : h(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  void reset() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};

// WaitForDebugEvent hands over OutputDebugStringW's text converted to the ANSI code page (Wine
// has no WaitForDebugEventEx, which would keep it UTF-16), so only ASCII text arrives unchanged.
inline std::wstring debugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  std::size_t units = info.nDebugStringLength;
  if (info.fUnicode) {
    std::wstring text(units, L'\0');
    ReadProcessMemory(process, info.lpDebugStringData, text.data(), units * 2, nullptr);
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
  }
  std::string narrow(units, '\0');
  ReadProcessMemory(process, info.lpDebugStringData, narrow.data(), units, nullptr);
  if (!narrow.empty() && narrow.back() == '\0') narrow.pop_back();
  std::wstring text(narrow.size(), L'\0');
  text.resize(MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), text.data(), int(text.size())));
  return text;
}

}  // namespace testsupport
