#include "app/frame_log.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace ui::detail {
namespace {

// Writes without letting a reader that has gone (a closed pipe) end the process: SIGPIPE is held
// back on this thread for the write, and one it raised is taken before the mask is restored.
void writeQuietly(const char* bytes, std::size_t length) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  sigset_t pending;
  sigpending(&pending);
  bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, bytes, length);

  if (written < 0 && errno == EPIPE && !alreadyPending) {
    timespec none{0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

FrameLog FrameLog::fromEnvironment() {
  const char* value = std::getenv("VUREL_DEBUG_FRAMES");
  return FrameLog(value && std::strcmp(value, "1") == 0);
}

void FrameLog::frame(Size size, FrameKind kind) {
  std::uint64_t n = count_++;
  if (!enabled_) return;
  char line[96];
  int length = std::snprintf(line, sizeof line, "frame %llu %dx%d %s\n", static_cast<unsigned long long>(n),
                             size.w, size.h, kind == FrameKind::Repaint ? "repaint" : "redraw");
  // One write per line, so lines stay whole beside other writers.
  writeQuietly(line, std::size_t(length));
}

}  // namespace ui::detail
