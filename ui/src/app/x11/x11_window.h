#pragma once
// The window on X11: made, shown and run on the UI thread, drawn through EGL. What the window does
// is the core's (app/window_core.h); this back end translates between it and the X server.
#include <atomic>

#include "app/native_window.h"
#include "app/x11/wakeup.h"

namespace ui::x11 {

class X11Window final : public detail::NativeWindow {
 public:
  void run(detail::Handover& events) override;
  void stop() override;

 private:
  std::atomic<bool> stopping_{false};
  Wakeup wakeup_;
};

}  // namespace ui::x11
