/*
 * Window owns a driver and forwards nextEvent() to it: by default a UI-thread driver around the
 * platform's native window, or else whichever driver is passed in.
 */
#include "ui/window.h"

#include <utility>

#include "app/driver.h"
#include "app/native_window.h"
#include "app/ui_thread_driver.h"

namespace ui {

Window::Window() : driver_(std::make_unique<detail::UiThreadDriver>(detail::newNativeWindow())) {}
Window::Window(std::unique_ptr<detail::WindowDriver> driver) : driver_(std::move(driver)) {}
Window::~Window() = default;
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

Event Window::nextEvent() { return driver_->nextEvent(); }

}  // namespace ui
