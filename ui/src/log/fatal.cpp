#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "ui/log.h"

namespace ui {
namespace {

// Where the fatal line goes, settled once before main runs and never changed: standard error,
// or, when the process started without file descriptor 2 at all, the system log (our stand-in
// for a debugger output channel), without the date and time header.
enum class Destination { StandardError, SystemLog };

Destination probeDestination() {
  if (fcntl(STDERR_FILENO, F_GETFD) != -1) return Destination::StandardError;
  // Keep descriptor 2 taken, or the next file or socket opened (the X connection, say) would get
  // it, and anything written to "standard error" would land in that.
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0 && null != STDERR_FILENO) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  return Destination::SystemLog;
}

const Destination destination = probeDestination();
std::mutex outputLock;

}  // namespace

std::string fatalLine(std::string_view text, const std::tm& t, bool withHeader) {
  std::string line;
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
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r falls back to UTC itself when the zone cannot be read.
  if (!localtime_r(&now, &local)) gmtime_r(&now, &local);
  std::string line = fatalLine(err.text, local, destination == Destination::StandardError);
  // A reader that has gone away must not turn status 1 into death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  {
    std::lock_guard lock(outputLock);
    if (destination == Destination::StandardError) {
      // One write; its result is ignored, as nothing could report it.
      [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    } else if (line.find('\0') == std::string::npos) {
      syslog(LOG_CRIT, "%s", line.c_str());
    }
  }
  std::_Exit(1);
}

}  // namespace ui
