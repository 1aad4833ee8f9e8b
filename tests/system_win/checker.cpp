// Looks at the real program from inside the same Wine session, as a user's tools would: starts
// vurel.exe, finds its window and checks how it opened, closes it, and checks how the program
// ended. tests/system_win/run drives it (and takes the screenshots, from the X server).
//
//   checker open VUREL.EXE WIDTH HEIGHT READY-FILE
//       the window's styles, class style, client size and title; prints "client X Y W H" (the
//       client area on the screen), waits until READY-FILE exists, then closes the window with
//       WM_CLOSE: status 0 and nothing on standard error expected.
//   checker fatal VUREL.EXE
//       no GPU back end works: one dated line on standard error that names both back ends'
//       failures, and status 1.
//   checker no-stderr VUREL.EXE
//       the same without any standard-error handle: the line, without date and time, reaches
//       the debugger output; status 1.
// Prints what it found and each mismatch; its own status is 0 when everything matched.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "base/dated_line.h"
#include "support/win32/child_process.h"

namespace {

using testsupport::Handle;

int failures = 0;

void fail(const std::string& what) {
  std::printf("MISMATCH: %s\n", what.c_str());
  std::fflush(stdout);
  ++failures;
}

std::string hex(unsigned long v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", v);
  return text;
}

std::string narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s.push_back(c < 128 ? char(c) : '?');
  return s;
}

// The program, started with standard output discarded and standard error as a pipe (or no handle
// at all, under a debugger loop).
struct Child {
  PROCESS_INFORMATION info{};
  Handle process, thread, errRead;
  std::string err;

  ~Child() {
    if (process.h && WaitForSingleObject(process.h, 0) == WAIT_TIMEOUT) TerminateProcess(process.h, 99);
  }

  bool start(const std::wstring& exe, bool withStandardError, bool debugged) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    Handle errWrite;
    if (withStandardError) {
      // Room for far more than the program ever writes, so it never waits for this reader.
      if (!CreatePipe(&errRead.h, &errWrite.h, &inheritable, 1 << 20)) return false;
      SetHandleInformation(errRead.h, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = nul.h;
    si.hStdError = errWrite.h;
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        debugged ? DEBUG_ONLY_THIS_PROCESS : 0, nullptr, nullptr, &si, &info)) {
      return false;
    }
    process.h = info.hProcess;
    thread.h = info.hThread;
    errWrite.reset();
    return true;
  }

  // The exit status, or nothing when the program has not ended in time.
  std::optional<DWORD> wait(DWORD ms) {
    if (WaitForSingleObject(process.h, ms) != WAIT_OBJECT_0) return std::nullopt;
    // What is in the pipe now is all there is: the write end may outlive the process under Wine,
    // so reading to its end could wait for ever.
    DWORD available = 0;
    while (errRead.h && PeekNamedPipe(errRead.h, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      std::string chunk(available, '\0');
      DWORD n = 0;
      if (!ReadFile(errRead.h, chunk.data(), available, &n, nullptr) || n == 0) break;
      err.append(chunk, 0, n);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.h, &status);
    return status;
  }
};

struct Search {
  DWORD pid;
  HWND found;
};

HWND findWindow(DWORD pid, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 100) {
    Search s{pid, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner != s->pid || !IsWindowVisible(w) || GetParent(w)) return TRUE;
          s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    Sleep(100);
  }
  return nullptr;
}

// The system's text for an error code, as the program's failure texts quote it.
std::string systemMessage(DWORD code) {
  wchar_t text[1024];
  constexpr DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, 1024, nullptr);
  if (!n) n = FormatMessageW(flags, nullptr, code, 0, text, 1024, nullptr);
  if (!n) return "winapi error #" + std::to_string(code);
  while (n && (text[n - 1] == L'\n' || text[n - 1] == L'\r')) --n;
  std::string utf8(std::size_t(n) * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text, int(n), utf8.data(), int(utf8.size()), nullptr, nullptr));
  return utf8;
}

// Whether `text` is the failure of both GPU back ends on a machine without Direct3D 11 and
// without libEGL.dll: the Direct3D 11 code may be any, the rest is fixed.
bool isNoGpuText(std::string_view text) {
  const std::string head = "NewContext: failed to create a GPU device, tried: NewContext: D3D11CreateDevice: 0x";
  const std::string tail = ", egl: failed to load libEGL.dll: " + systemMessage(ERROR_MOD_NOT_FOUND);
  if (text.size() <= head.size() + tail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - tail.size()) != tail) {
    return false;
  }
  std::string_view code = text.substr(head.size(), text.size() - head.size() - tail.size());
  return code.find_first_not_of("0123456789abcdef") == std::string_view::npos && code.front() != '0';
}

int open(const std::wstring& exe, int width, int height, const std::wstring& readyFile) {
  Child child;
  if (!child.start(exe, true, false)) return fail("vurel.exe did not start"), 1;
  HWND w = findWindow(child.info.dwProcessId, 30000);
  if (!w) return fail("no window within 30 s; stderr: " + child.err), 1;
  // Shown already titled and sized: give the first frames a moment, not the checks.
  Sleep(500);

  LONG style = GetWindowLongW(w, GWL_STYLE) & ~WS_VISIBLE;
  LONG exStyle = GetWindowLongW(w, GWL_EXSTYLE);
  DWORD classStyle = GetClassLongW(w, GCL_STYLE);
  RECT client{};
  GetClientRect(w, &client);
  wchar_t title[256] = {};
  GetWindowTextW(w, title, 256);
  std::printf("style %s exstyle %s class %s client %ldx%ld title \"%s\"\n", hex(style).c_str(),
              hex(exStyle).c_str(), hex(classStyle).c_str(), client.right, client.bottom, narrow(title).c_str());
  if (style != 0x06CF0000) fail("style " + hex(style));
  if (exStyle != 0x00040100) fail("extended style " + hex(exStyle));
  if (classStyle != 0x0023) fail("class style " + hex(classStyle));
  if (client.right != width || client.bottom != height)
    fail("client " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
  if (std::wcscmp(title, L"vurel") != 0) fail("title " + narrow(title));
  if (GetForegroundWindow() != w) fail("not the foreground window");

  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  std::fflush(stdout);
  for (int i = 0; i < 1200 && GetFileAttributesW(readyFile.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);

  PostMessageW(w, WM_CLOSE, 0, 0);
  std::optional<DWORD> status = child.wait(30000);
  if (!status) return fail("vurel.exe still running 30 s after WM_CLOSE"), 1;
  if (*status != 0) fail("exit status " + std::to_string(*status));
  if (!child.err.empty()) fail("stderr: " + child.err);
  return failures ? 1 : 0;
}

int fatal(const std::wstring& exe) {
  Child child;
  if (!child.start(exe, true, false)) return fail("vurel.exe did not start"), 1;
  std::optional<DWORD> status = child.wait(60000);
  if (!status) return fail("vurel.exe still running after 60 s"), 1;
  std::printf("status %lu stderr: %s", *status, child.err.c_str());
  if (*status != 1) fail("exit status " + std::to_string(*status));
  std::string_view err = child.err;
  bool oneLine = err.size() > 21 && err.back() == '\n' && testsupport::isHeader(err.substr(0, 20)) &&
                 isNoGpuText(err.substr(20, err.size() - 21));
  if (!oneLine) fail("not the one dated line naming both back ends' failures");
  return failures ? 1 : 0;
}

int noStandardError(const std::wstring& exe) {
  Child child;
  if (!child.start(exe, false, true)) return fail("vurel.exe did not start"), 1;
  std::vector<std::string> strings;
  std::optional<DWORD> status;
  while (!status) {
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, 60000)) return fail("no debug event within 60 s"), 1;
    DWORD answer = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: Handle{ev.u.CreateProcessInfo.hFile}; break;
      case LOAD_DLL_DEBUG_EVENT: Handle{ev.u.LoadDll.hFile}; break;
      case OUTPUT_DEBUG_STRING_EVENT: strings.push_back(narrow(testsupport::debugString(child.process.h, ev.u.DebugString))); break;
      case EXCEPTION_DEBUG_EVENT:
        if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) answer = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT: status = ev.u.ExitProcess.dwExitCode; break;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, answer);
  }
  std::printf("status %lu, %zu debugger strings\n", *status, strings.size());
  if (*status != 1) fail("exit status " + std::to_string(*status));
  int lines = 0;
  for (const std::string& s : strings) {
    std::printf("debugger output: %s", s.c_str());
    if (!s.empty() && s.back() == '\n' && isNoGpuText(std::string_view(s).substr(0, s.size() - 1))) ++lines;
  }
  if (lines != 1) fail("the line without date and time did not reach the debugger output once");
  return failures ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == L"open") return open(args[1], std::stoi(args[2]), std::stoi(args[3]), args[4]);
  if (args.size() == 2 && args[0] == L"fatal") return fatal(args[1]);
  if (args.size() == 2 && args[0] == L"no-stderr") return noStandardError(args[1]);
  std::fprintf(stderr, "usage: checker open VUREL.EXE WIDTH HEIGHT READY-FILE | fatal VUREL.EXE | no-stderr VUREL.EXE\n");
  return 2;
}
