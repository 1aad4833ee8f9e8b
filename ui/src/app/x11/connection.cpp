#include "app/x11/connection.h"


#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ui::x11 {

struct Connection::State {
  Display* display = nullptr;
  bool lost = false;
  int lostErrno = 0;
  std::string name;
};

namespace {

thread_local ErrorTrap* currentTrap = nullptr;

// Xlib's handlers are per process. Ours keep quiet: a protocol error outside a trap changes
// nothing we rely on, and a broken connection is reported through the exit handler below.
int ignoreIoError(Display*) { return 0; }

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
    XSetIOErrorHandler(ignoreIoError);
  });
}

std::string displayName() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

}  // namespace

Result<Connection> Connection::open() {
  installHandlers();
  std::string name = displayName();
  if (name.empty()) return std::unexpected(Error{"XOpenDisplay failed: DISPLAY is not set"});
  errno = 0;
  Display* display = XOpenDisplay(name.c_str());
  if (!display) {
    std::string reason = "cannot open display \"" + name + "\"";
    if (errno != 0) reason += std::string(": ") + std::strerror(errno);
    return std::unexpected(Error{"XOpenDisplay failed: " + reason});
  }
  auto state = std::make_unique<State>();
  state->display = display;
  state->name = DisplayString(display);
  XSetIOErrorExitHandler(display, onConnectionLost, state.get());
  return Connection(std::move(state));
}

Connection::Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}

Connection::~Connection() {
  // Closing a lost connection only frees Xlib's side of it.
  if (state_ && state_->display) XCloseDisplay(state_->display);
}

Display* Connection::display() const { return state_->display; }
bool Connection::lost() const { return state_->lost; }

Error Connection::lostError() const {
  std::string why = (state_->lostErrno == EPIPE || state_->lostErrno == ECONNRESET)
                        ? std::strerror(state_->lostErrno)
                        : "the server closed the connection";
  return Error{"X connection to \"" + state_->name + "\" lost: " + why};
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
