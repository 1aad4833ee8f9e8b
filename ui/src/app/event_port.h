#pragma once
// Where the UI thread hands its events to the window task: the handover of a real window, or a
// recorder in tests.
#include <cstdint>

#include "ui/event.h"
#include "ui/ops.h"

namespace ui::detail {

class EventPort {
 public:
  enum class Until : std::uint8_t {
    Taken,     // the window task has taken the event
    NextWait,  // the window task has taken it and waits for the next one
  };

  // False once the window task has gone: the UI thread should stop.
  virtual bool send(Event e, Until until = Until::Taken) = 0;
  // Hands over a frame event and waits for its submission: the submitted list, or null once the
  // window task has gone.
  virtual OpList* sendFrame(FrameEvent e) = 0;
  // The submitted list has been read; the window task may go on.
  virtual void acknowledge() = 0;

 protected:
  ~EventPort() = default;
};

}  // namespace ui::detail
