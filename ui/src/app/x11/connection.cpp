#include "app/x11/connection.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>

#include <cerrno>
#include <csignal>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace ui::x11 {

struct Connection::State {
  Display* display = nullptr;
  bool lost = false;
  int lostErrno = 0;
  std::string name;
};

namespace {

thread_local ErrorTrap* currentTrap = nullptr;

// Set while this thread is inside XOpenDisplay, whose display has no exit handler of ours yet.
thread_local std::jmp_buf* opening = nullptr;

// Xlib's handlers are per process. Ours keep quiet: a protocol error outside a trap changes
// nothing we rely on, and a broken connection is reported through the exit handler below.
// XOpenDisplay makes round trips of its own; should the server go during one, Xlib would end the
// process silently once this returns, so the half-made display is abandoned instead. Only Xlib's
// own C frames lie between here and the jump's target.
int onIoError(Display*) {
  if (opening) std::longjmp(*opening, 1);
  return 0;
}

void onConnectionLost(Display*, void* data) {
  auto* state = static_cast<Connection::State*>(data);
  state->lost = true;
  state->lostErrno = errno;
}

// The GPU driver shares the connection, and some of its paths dereference what a dead server
// never sent (making a window surface, above all). Such a crash is the lost connection's doing:
// it ends the process as the lost connection would have, with its one dated line and status 1.
// Any other crash goes on to the handler that was there before.
std::atomic<xcb_connection_t*> guarded{nullptr};
char guardedLostText[512];  // composed at open, as a signal handler cannot compose it
long guardedUtcOffset = 0;  // seconds east of UTC, read at open: the handler may not read the zone
struct sigaction previousSegv, previousBus;

void writeAll(const char* text, std::size_t n) {
  while (n > 0) {
    ssize_t written = ::write(STDERR_FILENO, text, n);
    if (written <= 0) return;
    text += written;
    n -= std::size_t(written);
  }
}

void onCrash(int sig, siginfo_t* info, void*) {
  xcb_connection_t* c = guarded.load();
  if (c && xcb_connection_has_error(c) != 0) {
    // The local date and time by arithmetic alone: localtime_r may read the time zone, which
    // allocates, and nothing may allocate here.
    long long t = static_cast<long long>(std::time(nullptr)) + guardedUtcOffset;
    long long days = t / 86400, secs = t % 86400;
    if (secs < 0) {
      secs += 86400;
      days -= 1;
    }
    // Civil date from days since 1970-01-01.
    long long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char line[600];
    int n = std::snprintf(line, sizeof line, "%04lld/%02lld/%02lld %02lld:%02lld:%02lld %s\n", year, month, day,
                          secs / 3600, secs / 60 % 60, secs % 60, guardedLostText);
    if (n > 0) writeAll(line, std::min(std::size_t(n), sizeof line - 1));
    ::_exit(1);
  }
  // Not ours: a fault repeats on return, under the handler that was there before; a signal that
  // was sent is sent again.
  sigaction(sig, sig == SIGSEGV ? &previousSegv : &previousBus, nullptr);
  if (info->si_code <= 0) raise(sig);
}

void guardCrashes(xcb_connection_t* connection, const std::string& lostText) {
  std::snprintf(guardedLostText, sizeof guardedLostText, "%s", lostText.c_str());
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  guardedUtcOffset = local.tm_gmtoff;
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action{};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousSegv);
    sigaction(SIGBUS, &action, &previousBus);
  });
  guarded.store(connection);
}

}  // namespace

int recordError(Display*, XErrorEvent* event) {
  if (currentTrap && currentTrap->code_ == 0) currentTrap->code_ = event->error_code;
  return 0;
}

namespace {

void installHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(recordError);
    XSetIOErrorHandler(onIoError);
  });
}

std::string displayName() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

// The name as it goes into a quoted failure text: control characters become escapes, so the
// text stays on one line whatever DISPLAY holds.
std::string quotedName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(byte));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Why a connection broke: the socket's error where it had one, else the server's end.
std::string lostReason(int error) {
  if (error == EPIPE || error == ECONNRESET) return std::strerror(error);
  return "the server closed the connection";
}

}  // namespace

Result<Connection> Connection::open() {
  installHandlers();
  // A write to a server that has gone raises SIGPIPE, which would end the process with no word.
  // Blocked on this thread, the one that talks to the server, the write fails instead and the
  // connection counts as lost.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::string name = displayName();
  if (name.empty()) return std::unexpected(Error{"XOpenDisplay failed: DISPLAY is not set"});
  std::string failed = "XOpenDisplay failed: cannot open display " + quotedName(name);
  auto state = std::make_unique<State>();
  std::jmp_buf jump;
  if (setjmp(jump) != 0) {
    opening = nullptr;
    return std::unexpected(Error{failed + ": " + lostReason(errno)});
  }
  opening = &jump;
  errno = 0;
  Display* display = XOpenDisplay(name.c_str());
  if (display) XSetIOErrorExitHandler(display, onConnectionLost, state.get());
  opening = nullptr;
  if (!display) {
    if (errno != 0) failed += std::string(": ") + std::strerror(errno);
    return std::unexpected(Error{failed});
  }
  state->display = display;
  state->name = DisplayString(display);
  Connection connection(std::move(state));
  guardCrashes(XGetXCBConnection(display), connection.lostError().text);
  return connection;
}

Connection::Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}

Connection::~Connection() {
  // Closing writes requests (freeing the screens' GCs, a sync), and on a dead connection each
  // one makes Xlib print a complaint of its own to standard error. A lost connection ends the
  // window, and the process with it, so its memory is simply left behind.
  if (state_ && state_->display && !lost()) {
    guarded.store(nullptr);
    XCloseDisplay(state_->display);
  }
}

Display* Connection::display() const { return state_->display; }

// Xlib hears of a dead server only when it reads or writes itself; the GPU driver talks over the
// same XCB connection, which records a failure of its own traffic.
bool Connection::lost() const {
  return state_->lost || xcb_connection_has_error(XGetXCBConnection(state_->display)) != 0;
}

bool Connection::check() {
  if (lost()) return false;
  XSync(state_->display, False);
  return !lost();
}

Error Connection::lostError() const {
  return Error{"X connection to " + quotedName(state_->name) + " lost: " + lostReason(state_->lostErrno)};
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(currentTrap) {
  XSync(display_, False);  // errors of earlier calls are not ours
  currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  currentTrap = outer_;
}

int ErrorTrap::sync() {
  XSync(display_, False);
  return code_;
}

std::string ErrorTrap::text(int code) const {
  char buffer[256] = {};
  XGetErrorText(display_, code, buffer, sizeof buffer);
  return buffer;
}

}  // namespace ui::x11
