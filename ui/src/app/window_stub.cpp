// Temporary stand-in until the window lands; delete when it does.
#include "ui/window.h"
#include <thread>
namespace ui {
namespace detail { class WindowDriver { public: virtual ~WindowDriver() = default; }; }
Window::Window() = default;
Window::Window(std::unique_ptr<detail::WindowDriver> d) : driver_(std::move(d)) {}
Window::~Window() = default;
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;
Event Window::nextEvent() { return DestroyEvent{Error{"no window system yet"}}; }
void mainHook() { for (;;) std::this_thread::sleep_for(std::chrono::hours(1)); }
}  // namespace ui
