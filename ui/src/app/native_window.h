#pragma once
// What a platform back end provides for one window: the whole life of the UI thread.
#include <memory>

#include "app/handover.h"

namespace ui::detail {

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  // Runs on the UI thread: creates the native window, runs its message loop and hands every event
  // over `events`. Returns once the destroy event has been handed over, or soon after stop().
  virtual void run(Handover& events) = 0;
  // Any thread: asks run() to return; the handover is already closed by then.
  virtual void stop() = 0;
};

// The back end of the platform the toolkit was built for.
std::unique_ptr<NativeWindow> newNativeWindow();

}  // namespace ui::detail
