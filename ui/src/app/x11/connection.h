#pragma once
// The UI thread's connection to the X server, and the two ways Xlib reports trouble:
//  - protocol errors come later than the call that caused them, so a call whose failure matters
//    runs inside an ErrorTrap, which syncs and reads back what the server said;
//  - a broken connection (the server went away) marks the connection lost instead of letting
//    Xlib end the process, so the window can end with an error of its own.
#include "app/x11/xlib.h"

#include <memory>
#include <string>

#include "ui/error.h"

namespace ui::x11 {

class Connection {
 public:
  // The display named by DISPLAY. Fails with "XOpenDisplay failed: <reason>". Blocks SIGPIPE on
  // the calling thread, which is to make every call on the connection.
  static Result<Connection> open();

  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&&) noexcept = default;
  ~Connection();

  Display* display() const;
  // Once true, the connection is dead and lostError() says why. Once it is, no Xlib call may be
  // made on the display any more.
  bool lost() const;
  // Asks the server for an answer, so that a server gone since the last exchange is noticed now
  // rather than inside a later call that cannot cope with it (the GPU driver's); true while the
  // connection lives.
  bool check();
  Error lostError() const;

  struct State;  // shared with Xlib's handler of a lost connection

 private:
  explicit Connection(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Catches the protocol errors of the calls made during its life, on this thread's connection.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to answer everything sent so far; 0 when it raised no error, else the
  // first error's code.
  int sync();
  // The server's text for a protocol error code, e.g. "BadAlloc (insufficient resources ...)".
  std::string text(int code) const;

 private:
  Display* display_;
  int code_ = 0;
  ErrorTrap* outer_;
  friend int recordError(Display*, XErrorEvent*);
};

}  // namespace ui::x11
