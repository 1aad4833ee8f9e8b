/*
 * Gates text diagnostics on an environment variable that is read once.
 */
#include "font/debug.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ui::font {

bool textDebugEnabled() {
  // Only the exact value 1 turns it on; the result is cached, so later changes to the environment
  // are ignored.
  static const bool enabled = [] {
    const char* v = std::getenv("VUREL_DEBUG_TEXT");
    return v != nullptr && std::string_view(v) == "1";
  }();
  return enabled;
}

void textDebug(std::string_view line) {
  if (!textDebugEnabled()) return;
  // The full line is built first and written in a single call.
  std::string out = "text: ";
  out.append(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace ui::font
