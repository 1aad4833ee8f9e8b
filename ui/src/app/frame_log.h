#pragma once
// A debugging aid of the toolkit: with VUREL_DEBUG_FRAMES=1 in the environment, one line per frame
// event on standard error ("frame 12 800x600 redraw"). Off otherwise.
#include <cstdint>

#include "app/frame_pacing.h"
#include "ui/geometry.h"

namespace ui::detail {

class FrameLog {
 public:
  static FrameLog fromEnvironment();
  explicit FrameLog(bool enabled) : enabled_(enabled) {}

  void frame(Size size, FrameKind kind);

 private:
  bool enabled_;
  std::uint64_t count_ = 0;
};

}  // namespace ui::detail
