#pragma once
// The window on Win32: made, shown and run on the UI thread, drawn through Direct3D 11, else
// OpenGL ES through EGL. What the window does is the core's (app/window_core.h); this back end
// translates between it and the system's window messages.
#include <atomic>

#include "app/native_window.h"

namespace ui::win32 {

class Win32Window final : public detail::NativeWindow {
 public:
  void run(detail::Handover& events) override;
  void stop() override;

 private:
  std::atomic<bool> stopping_{false};
  // The UI thread, once its message queue exists: stop() wakes it with a message.
  std::atomic<unsigned long> thread_{0};
};

}  // namespace ui::win32
