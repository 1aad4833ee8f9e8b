#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "log/fatal_output.h"

namespace ui::fatal_output {
namespace {

// Standard error, or, when the process started without file descriptor 2 at all, the system log
// (our stand-in for a debugger output channel), without the date and time header.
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

}  // namespace

bool takesHeader() { return destination == Destination::StandardError; }

void write(std::string_view line) {
  // A reader that has gone away must not turn status 1 into death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  if (destination == Destination::StandardError) {
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
  } else if (line.find('\0') == std::string_view::npos) {
    syslog(LOG_CRIT, "%s", std::string(line).c_str());
  }
}

std::tm localTime(std::time_t t) {
  std::tm local{};
  // localtime_r falls back to UTC itself when the zone cannot be read.
  if (!localtime_r(&t, &local)) gmtime_r(&t, &local);
  return local;
}

}  // namespace ui::fatal_output
