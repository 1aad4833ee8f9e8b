#include "app/ui_thread_driver.h"

#include <system_error>
#include <utility>

namespace ui::detail {

std::thread startThread(std::function<void()> body) { return std::thread(std::move(body)); }

UiThreadDriver::UiThreadDriver(std::unique_ptr<NativeWindow> native, ThreadStart start)
    : native_(std::move(native)), start_(start) {}

UiThreadDriver::~UiThreadDriver() {
  events_.close();
  if (uiThread_.joinable()) {
    native_->stop();
    uiThread_.join();
  }
}

Event UiThreadDriver::nextEvent() {
  if (!started_) {
    started_ = true;
    try {
      uiThread_ = start_([this] { runUiThread(); });
    } catch (const std::system_error& e) {
      startFailure_ = Error{"failed to start the window's UI thread: " + e.code().message()};
    }
  }
  if (startFailure_) return DestroyEvent{*startFailure_};
  return events_.receive();
}

void UiThreadDriver::runUiThread() {
  native_->run(events_);
  // A back end must end with a destroy event; should one ever return without it, the window task
  // must still not wait for ever.
  if (!events_.destroyed()) events_.send(DestroyEvent{Error{"the window's UI thread ended"}});
}

}  // namespace ui::detail
