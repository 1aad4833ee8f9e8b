// The fatal log's output on Windows, seen from outside: this test program starts itself as the
// child that writes the line, with its standard error as a pipe, a file, a console screen buffer
// or no handle at all, the last under a debugger loop that collects the debugger output.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/dated_line.h"
#include "support/win32/child_process.h"
#include "ui/log.h"

namespace {

using testsupport::debugString;
using testsupport::Handle;

constexpr const wchar_t* textVariable = L"VUREL_FATAL_TEXT_HEX";
constexpr const wchar_t* dropVariable = L"VUREL_FATAL_DROP_STDERR";

std::string toHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return hex;
}

std::string fromHex(std::string_view hex) {
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(char(value(hex[i]) << 4 | value(hex[i + 1])));
  return bytes;
}

// The child: writes the fatal line for the text it was given and ends.
TEST(FatalLogChild, WritesTheGivenText) {
  const char* hex = std::getenv("VUREL_FATAL_TEXT_HEX");
  if (!hex) GTEST_SKIP() << "runs only as the child of the tests below";
  if (std::getenv("VUREL_FATAL_DROP_STDERR")) SetStdHandle(STD_ERROR_HANDLE, nullptr);
  ui::fatal(ui::Error{fromHex(hex)});
}

// PipeLostLater: a pipe at start-up that the child drops (a null handle) before the line.
enum class StandardError { Pipe, File, Console, None, PipeLostLater };

struct Outcome {
  DWORD status = 0;
  std::string bytes;                       // what reached the pipe or file
  std::wstring console;                    // the console's first row
  std::vector<std::wstring> debugOutput;   // the strings sent to the debugger output
};

std::wstring selfPath() {
  std::wstring path(MAX_PATH * 4, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path;
}

std::string readAll(HANDLE from) {
  std::string bytes;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  return bytes;
}

// Runs the child under a debugger loop until it ends, collecting what it sends to the debugger.
void debugUntilExit(const PROCESS_INFORMATION& child, Outcome& out) {
  for (;;) {
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, 60000)) {
      ADD_FAILURE() << "no debug event within a minute";
      TerminateProcess(child.hProcess, 99);
      return;
    }
    DWORD status = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: Handle{ev.u.CreateProcessInfo.hFile}; break;
      case LOAD_DLL_DEBUG_EVENT: Handle{ev.u.LoadDll.hFile}; break;
      case OUTPUT_DEBUG_STRING_EVENT:
        out.debugOutput.push_back(debugString(child.hProcess, ev.u.DebugString));
        break;
      case EXCEPTION_DEBUG_EVENT:
        if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
          status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        out.status = ev.u.ExitProcess.dwExitCode;
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
        return;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
  }
}

std::optional<Outcome> runChild(std::string_view text, StandardError where) {
  Outcome out;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
  Handle readEnd, writeEnd, file, console;
  wchar_t fileName[MAX_PATH] = {};
  HANDLE err = nullptr;
  switch (where) {
    case StandardError::Pipe:
    case StandardError::PipeLostLater:
      if (!CreatePipe(&readEnd.h, &writeEnd.h, &inheritable, 0)) return std::nullopt;
      SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);
      err = writeEnd.h;
      break;
    case StandardError::File: {
      wchar_t folder[MAX_PATH];
      GetTempPathW(MAX_PATH, folder);
      GetTempFileNameW(folder, L"fat", 0, fileName);
      file.h = CreateFileW(fileName, GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY, nullptr);
      if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
      err = file.h;
      break;
    }
    case StandardError::Console: {
      auto makeBuffer = [&] {
        return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inheritable, CONSOLE_TEXTMODE_BUFFER, nullptr);
      };
      console.h = makeBuffer();
      if (console.h == INVALID_HANDLE_VALUE) {
        // A screen buffer needs a console; one made here must not take over this process's
        // standard handles, which the test runner reads.
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE), outHandle = GetStdHandle(STD_OUTPUT_HANDLE),
               errHandle = GetStdHandle(STD_ERROR_HANDLE);
        BOOL made = AllocConsole();
        SetStdHandle(STD_INPUT_HANDLE, in);
        SetStdHandle(STD_OUTPUT_HANDLE, outHandle);
        SetStdHandle(STD_ERROR_HANDLE, errHandle);
        if (!made) return std::nullopt;
        console.h = makeBuffer();
      }
      if (console.h == INVALID_HANDLE_VALUE) return std::nullopt;
      err = console.h;
      break;
    }
    case StandardError::None: break;

  }

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nullptr;
  si.hStdOutput = nul.h;
  si.hStdError = err;
  std::wstring commandLine = L"\"" + selfPath() + L"\" --gtest_filter=FatalLogChild.WritesTheGivenText";
  std::string hex = toHex(text);
  SetEnvironmentVariableW(textVariable, std::wstring(hex.begin(), hex.end()).c_str());
  if (where == StandardError::PipeLostLater) SetEnvironmentVariableW(dropVariable, L"1");
  PROCESS_INFORMATION child{};
  // Without a usable standard error the child is watched as a debugger would.
  bool debugged = where == StandardError::None || where == StandardError::PipeLostLater;
  DWORD flags = debugged ? DEBUG_ONLY_THIS_PROCESS : 0;
  BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                nullptr, &si, &child);
  SetEnvironmentVariableW(textVariable, nullptr);
  SetEnvironmentVariableW(dropVariable, nullptr);
  if (!started) return std::nullopt;
  Handle process(child.hProcess), thread(child.hThread);

  if (debugged) {
    writeEnd.reset();
    debugUntilExit(child, out);
    if (readEnd.h) out.bytes = readAll(readEnd.h);
  } else {
    writeEnd.reset();  // the pipe ends when the child's copy closes
    if (where == StandardError::Pipe) out.bytes = readAll(readEnd.h);
    WaitForSingleObject(child.hProcess, 60000);
    GetExitCodeProcess(child.hProcess, &out.status);
  }
  if (where == StandardError::File) {
    file.reset();
    Handle reader(CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    out.bytes = readAll(reader.h);
    reader.reset();
    DeleteFileW(fileName);
  }
  if (where == StandardError::Console) {
    wchar_t row[200];
    DWORD n = 0;
    ReadConsoleOutputCharacterW(console.h, row, 200, COORD{0, 0}, &n);
    out.console.assign(row, n);
    while (!out.console.empty() && out.console.back() == L' ') out.console.pop_back();
  }
  return out;
}

// A file or a pipe gets the line's bytes unchanged, invalid UTF-8 included, and the status is 1.
TEST(FatalLogOutput, FilesAndPipesGetTheBytes) {
  const std::string text = "caf\xc3\xa9 \xff\xfe end";
  for (StandardError where : {StandardError::Pipe, StandardError::File}) {
    SCOPED_TRACE(where == StandardError::Pipe ? "pipe" : "file");
    auto out = runChild(text, where);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 1u);
    EXPECT_TRUE(testsupport::isDatedLine(out->bytes, text + "\n")) << out->bytes;
  }
}

TEST(FatalLogOutput, ATextEndingInNewlineGetsNoSecondOne) {
  auto out = runChild("two\nlines\n", StandardError::Pipe);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 1u);
  EXPECT_TRUE(testsupport::isDatedLine(out->bytes, "two\nlines\n")) << out->bytes;
}

// A console shows the text as Unicode; bytes that are not UTF-8 show as U+FFFD.
TEST(FatalLogOutput, AConsoleGetsUnicodeText) {
  auto out = runChild("gr\xc3\xbc\xc3\x9f \xe2\x9c\x93 \xff!", StandardError::Console);
  // Wine without a display has a console but no screen buffers to make or read.
  if (!out) GTEST_SKIP() << "no console screen buffer can be made here";
  EXPECT_EQ(out->status, 1u);
  ASSERT_GE(out->console.size(), 20u);
  EXPECT_TRUE(testsupport::isHeader(std::string(out->console.begin(), out->console.begin() + 20)));
  EXPECT_EQ(out->console.substr(20), L"gr\u00fc\u00df \u2713 \ufffd!");
}

// No standard-error handle at all: the line, without date and time, goes to the debugger output.
TEST(FatalLogOutput, NoStandardErrorSendsTheBareLineToTheDebugger) {
  auto out = runChild("no handle", StandardError::None);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 1u);
  EXPECT_EQ(out->debugOutput, std::vector<std::wstring>{L"no handle\n"});
}

// The destination is settled at start-up: a standard error that is gone by the time of the line
// loses it (the write fails) rather than sending it to the debugger, and the status is still 1.
TEST(FatalLogOutput, AStandardErrorLostAfterStartUpLosesTheLine) {
  auto out = runChild("lost", StandardError::PipeLostLater);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 1u);
  EXPECT_TRUE(out->debugOutput.empty());
  EXPECT_EQ(out->bytes, "");
}

// The debugger output takes NUL-terminated strings: a line holding a NUL is not sent at all.
TEST(FatalLogOutput, ALineWithNulIsNotSentToTheDebugger) {
  auto out = runChild(std::string("a\0b", 3), StandardError::None);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 1u);
  EXPECT_TRUE(out->debugOutput.empty());
}

}  // namespace
