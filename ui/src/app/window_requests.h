#pragma once
// What the window core asks of a platform's native window. The back end carries each request out
// in its window system's terms; none of them reports failure, as none is one the window can act on.
#include <optional>
#include <string_view>

#include "ui/error.h"
#include "ui/geometry.h"

namespace ui::detail {

class WindowRequests {
 public:
  // Size the client area, set the title, show the window.
  virtual void show(Size client, std::string_view title) = 0;
  // Make the window the active one with the keyboard focus (once, when it first shows).
  virtual void activate() = 0;
  // Give the window the keyboard focus (a button was pressed in it while it had none).
  virtual void takeFocus() = 0;
  // Receive the mouse wherever it is, from the first held button until the last is released.
  virtual void capture(bool on) = 0;
  // Keep the client area within this size from now on (the GPU draws no larger).
  virtual void limitSize(Size) {}
  // Destroy the native window (the user asked to close it).
  virtual void destroy() = 0;
  // Just before the GPU driver works on the window (drawing, presenting): the connection to the
  // window system still answers, or why not. A driver that cannot cope with a dead connection is
  // never handed one.
  virtual Result<void> checkConnection() { return {}; }
  // Once the connection to the window system is dead: why. It is then the cause of whatever
  // failed after it.
  virtual std::optional<Error> connectionError() const = 0;

 protected:
  ~WindowRequests() = default;
};

}  // namespace ui::detail
