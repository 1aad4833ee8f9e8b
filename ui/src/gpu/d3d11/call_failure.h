#pragma once
// The text of a failed Direct3D or DXGI call: its name, a colon and a space, and the result code
// in lower-case hexadecimal after "0x" ("IDXGISwapChainPresent: 0x887a0001").
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/error.h"

namespace ui::gpu::d3d11 {

std::string callFailureText(std::string_view call, std::int32_t result);

inline Error callFailure(std::string_view call, std::int32_t result) { return Error{callFailureText(call, result)}; }

}  // namespace ui::gpu::d3d11
