#pragma once
// The window on X11: made, shown and run on the UI thread, drawn through EGL.
#include <atomic>

#include "app/native_window.h"
#include "app/x11/wakeup.h"

namespace ui::x11 {

// The toolkit's default window title.
inline constexpr const char* defaultTitle = "vurel";
// The default client area, in dp.
inline constexpr float defaultWidthDp = 800, defaultHeightDp = 600;

class X11Window final : public detail::NativeWindow {
 public:
  void run(detail::Handover& events) override;
  void stop() override;

 private:
  std::atomic<bool> stopping_{false};
  Wakeup wakeup_;
};

}  // namespace ui::x11
