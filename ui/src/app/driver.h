#pragma once
// The boundary between the portable window and whatever produces its events: a platform back end
// running a UI thread, or a scripted stand-in in tests.
#include "ui/event.h"

namespace ui::detail {

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;
  // Blocks until the next event; after the destroy event it yields that event again.
  virtual Event nextEvent() = 0;
};

}  // namespace ui::detail
