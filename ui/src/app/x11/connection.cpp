#include "app/x11/connection.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <pthread.h>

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
  return Connection(std::move(state));
}

Connection::Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}

Connection::~Connection() {
  // Closing writes requests (freeing the screens' GCs, a sync), and on a dead connection each
  // one makes Xlib print a complaint of its own to standard error. A lost connection ends the
  // window, and the process with it, so its memory is simply left behind.
  if (state_ && state_->display && !lost()) XCloseDisplay(state_->display);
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
