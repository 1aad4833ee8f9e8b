#include "app/debug_line.h"

#include <windows.h>

namespace ui::detail {

// One write of the bytes as they are; a closed pipe or a missing handle costs the line only.
void writeDebugLine(std::string_view line) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE || line.size() > MAXDWORD) return;
  DWORD written = 0;
  WriteFile(err, line.data(), DWORD(line.size()), &written, nullptr);
}

}  // namespace ui::detail
