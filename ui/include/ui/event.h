#pragma once
// The window events that a wait yields, one at a time, in the order the UI thread made them.
#include <cstdint>
#include <optional>
#include <variant>

#include "ui/error.h"
#include "ui/geometry.h"
#include "ui/input.h"
#include "ui/unit.h"

namespace ui {

class OpList;

namespace detail {
// The UI thread's side of a frame: takes the list, draws it, and returns on acknowledgement.
class FrameSink {
 public:
  virtual void submit(OpList& ops) = 0;

 protected:
  ~FrameSink() = default;
};
}  // namespace detail

// The native window was created (with its handle) or destroyed (without).
struct WindowHandleEvent {
  std::optional<std::uintptr_t> handle;
};

enum class Stage : std::uint8_t { Paused, Inactive, Running };
struct StageEvent {
  Stage stage = Stage::Paused;
};

struct ConfigEvent {
  Size size;  // client area in pixels
};

// A request for one frame. Answer every one with exactly one call of frame().
struct FrameEvent {
  Time now;
  Metric metric;
  Size size;            // client area in pixels
  Insets insets;        // in dp
  input::Queue* queue = nullptr;
  detail::FrameSink* sink = nullptr;

  // Submits the list; returns once the UI thread has drawn it (before it is presented).
  void frame(OpList& ops) const { sink->submit(ops); }
};

// The last event of a window: no error when the user closed it.
struct DestroyEvent {
  std::optional<Error> err;
};

using Event = std::variant<std::monostate, WindowHandleEvent, StageEvent, ConfigEvent, FrameEvent,
                           DestroyEvent>;

}  // namespace ui
