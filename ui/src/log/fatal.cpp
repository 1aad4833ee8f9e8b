/*
 * Formats a fatal error as one newline-terminated line, optionally headed by the local date and
 * time, writes it under a lock so concurrent calls do not interleave, then exits with status 1.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "log/fatal_output.h"
#include "ui/log.h"

namespace ui {

std::string fatalLine(std::string_view text, const std::tm& t, bool withHeader) {
  std::string line;
  // The extra 21 covers the 20-character header and a newline.
  line.reserve(text.size() + 21);
  if (withHeader) {
    char header[64];
    int n = std::snprintf(header, sizeof header, "%04d/%02d/%02d %02d:%02d:%02d ", t.tm_year + 1900,
                          t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    line.append(header, std::size_t(n));
  }
  line.append(text);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  return line;
}

void fatal(const Error& err) {
  static std::mutex outputLock;
  std::string line =
      fatalLine(err.text, fatal_output::localTime(std::time(nullptr)), fatal_output::takesHeader());
  {
    std::lock_guard lock(outputLock);
    fatal_output::write(line);
  }
  // std::_Exit runs no destructors or atexit handlers.
  std::_Exit(1);
}

}  // namespace ui
