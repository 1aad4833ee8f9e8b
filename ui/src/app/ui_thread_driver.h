#pragma once
// The window driver of a real window: the first wait starts the UI thread, and every wait takes the
// next event it hands over.
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/driver.h"
#include "app/handover.h"
#include "app/native_window.h"

namespace ui::detail {

// Starts a thread that runs `body`. Throws std::system_error when the system gives no thread.
using ThreadStart = std::thread (*)(std::function<void()> body);
std::thread startThread(std::function<void()> body);

class UiThreadDriver final : public WindowDriver {
 public:
  explicit UiThreadDriver(std::unique_ptr<NativeWindow> native, ThreadStart start = startThread);
  // Closes the handover, stops the UI thread and waits for it: the native window goes with it.
  ~UiThreadDriver() override;
  UiThreadDriver(const UiThreadDriver&) = delete;
  UiThreadDriver& operator=(const UiThreadDriver&) = delete;

  // A UI thread that cannot be started ends the window at the first wait, with an error.
  Event nextEvent() override;

 private:
  void runUiThread();

  Handover events_;
  std::unique_ptr<NativeWindow> native_;
  ThreadStart start_;
  bool started_ = false;
  std::optional<Error> startFailure_;
  std::thread uiThread_;
};

}  // namespace ui::detail
