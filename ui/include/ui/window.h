#pragma once
// The one top-level window and the start-up thread's main hook.
#include <memory>

#include "ui/event.h"

namespace ui {

namespace detail {
class WindowDriver;
}

class Window {
 public:
  // Makes no native window yet: the first nextEvent() starts the UI thread, which creates it.
  Window();
  // For the toolkit's own use (tests drive a window through a scripted driver).
  explicit Window(std::unique_ptr<detail::WindowDriver> driver);
  ~Window();
  Window(Window&&) noexcept;
  Window& operator=(Window&&) noexcept;

  // Blocks until the UI thread hands over the next event. After a DestroyEvent nothing follows.
  Event nextEvent();

 private:
  std::unique_ptr<detail::WindowDriver> driver_;
};

// Takes the calling thread for good; the process ends from elsewhere.
[[noreturn]] void mainHook();

}  // namespace ui
