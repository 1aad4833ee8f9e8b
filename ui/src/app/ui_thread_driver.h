#pragma once
// The window driver of a real window: the first wait starts the UI thread, and every wait takes the
// next event it hands over.
#include <memory>
#include <thread>

#include "app/driver.h"
#include "app/handover.h"
#include "app/native_window.h"

namespace ui::detail {

class UiThreadDriver final : public WindowDriver {
 public:
  explicit UiThreadDriver(std::unique_ptr<NativeWindow> native);
  // Closes the handover, stops the UI thread and waits for it: the native window goes with it.
  ~UiThreadDriver() override;
  UiThreadDriver(const UiThreadDriver&) = delete;
  UiThreadDriver& operator=(const UiThreadDriver&) = delete;

  Event nextEvent() override;

 private:
  void runUiThread();

  Handover events_;
  std::unique_ptr<NativeWindow> native_;
  std::thread uiThread_;
};

}  // namespace ui::detail
