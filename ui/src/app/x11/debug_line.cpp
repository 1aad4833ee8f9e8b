#include "app/debug_line.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace ui::detail {

// SIGPIPE is held back on this thread for the write, and one that the write raised is taken
// before the mask is restored, so a closed pipe does not end the process.
void writeDebugLine(std::string_view line) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  sigset_t pending;
  sigpending(&pending);
  bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());

  if (written < 0 && errno == EPIPE && !alreadyPending) {
    timespec none{0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace ui::detail
