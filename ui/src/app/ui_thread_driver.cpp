#include "app/ui_thread_driver.h"

#include <utility>

namespace ui::detail {

UiThreadDriver::UiThreadDriver(std::unique_ptr<NativeWindow> native) : native_(std::move(native)) {}

UiThreadDriver::~UiThreadDriver() {
  events_.close();
  if (uiThread_.joinable()) {
    native_->stop();
    uiThread_.join();
  }
}

Event UiThreadDriver::nextEvent() {
  if (!uiThread_.joinable()) uiThread_ = std::thread([this] { runUiThread(); });
  return events_.receive();
}

void UiThreadDriver::runUiThread() {
  native_->run(events_);
  // A back end must end with a destroy event; should one ever return without it, the window task
  // must still not wait for ever.
  if (!events_.destroyed()) events_.send(DestroyEvent{Error{"the window's UI thread ended"}});
}

}  // namespace ui::detail
