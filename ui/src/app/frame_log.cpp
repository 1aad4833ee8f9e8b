/*
 * Numbers every frame event, whether logging is on or not, and writes each line with a single
 * call.
 */
#include "app/frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/debug_line.h"

namespace ui::detail {

FrameLog FrameLog::fromEnvironment() {
  // Only the exact value "1" turns logging on; any other value, or none, leaves it off.
  const char* value = std::getenv("VUREL_DEBUG_FRAMES");
  return FrameLog(value && std::strcmp(value, "1") == 0);
}

void FrameLog::frame(Size size, FrameKind kind) {
  // The count advances even while disabled, so a line's number counts every frame event so far.
  std::uint64_t n = count_++;
  if (!enabled_) return;
  char line[96];
  int length = std::snprintf(line, sizeof line, "frame %llu %dx%d %s\n", static_cast<unsigned long long>(n),
                             size.w, size.h, kind == FrameKind::Repaint ? "repaint" : "redraw");
  // One write per line, so lines stay whole beside other writers.
  writeDebugLine(std::string_view(line, std::size_t(length)));
}

}  // namespace ui::detail
