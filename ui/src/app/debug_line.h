#pragma once
// The toolkit's debugging output: one line to standard error, whole, in one write. A reader that
// has gone away (a closed pipe) costs the line, never the process. Each platform writes its own.
#include <string_view>

namespace ui::detail {

void writeDebugLine(std::string_view line);

}  // namespace ui::detail
