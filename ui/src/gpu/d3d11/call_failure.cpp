#include "gpu/d3d11/call_failure.h"

#include <cstdio>

namespace ui::gpu::d3d11 {

std::string callFailureText(std::string_view call, std::int32_t result) {
  // Result codes are negative as numbers; they are shown as the 32-bit pattern.
  char code[16];
  std::snprintf(code, sizeof code, "%#x", unsigned(std::uint32_t(result)));
  return std::string(call) + ": " + code;
}

}  // namespace ui::gpu::d3d11
