#pragma once
// When the UI thread makes a frame event, the same on every platform:
//  - a repaint request (expose, resize, restore) asks for one frame;
//  - a due redraw (input reached a handler, or the last frame asked for more) asks for frames at
//    every empty message queue until a frame is made;
//  - no frame while the client area is empty or the window is paused: a repaint request is then
//    dropped, a due redraw waits until frames may come again.
// Frames are only ever made at an empty queue, so waiting messages always go first.
#include <cstdint>
#include <optional>

#include "ui/event.h"

namespace ui::detail {

enum class FrameKind : std::uint8_t {
  Repaint,  // the target is fitted to the client area before drawing
  Redraw,
};

class FramePacing {
 public:
  void repaintRequested() { repaint_ = true; }
  void redrawDue() { due_ = true; }
  bool due() const { return due_; }

  // Called at an empty message queue: the kind of frame to make now, if any. Making one clears
  // both the repaint request and the due redraw.
  std::optional<FrameKind> frameNow(Size client, Stage stage) {
    if (client.w <= 0 || client.h <= 0 || stage == Stage::Paused) {
      repaint_ = false;
      return std::nullopt;
    }
    if (!repaint_ && !due_) return std::nullopt;
    FrameKind kind = repaint_ ? FrameKind::Repaint : FrameKind::Redraw;
    repaint_ = due_ = false;
    return kind;
  }

 private:
  bool repaint_ = false;
  bool due_ = false;
};

}  // namespace ui::detail
