/*
 * Turns a presentation result into a Result, with success and occlusion both counting as a
 * presented frame.
 */
#include "gpu/d3d11/presentation.h"

#include "gpu/d3d11/call_failure.h"

namespace ui::gpu::d3d11 {

Result<void> presentationOutcome(std::int32_t result) {
  // Failure results are negative as signed values, so the code is compared unsigned against the
  // constants.
  const auto code = std::uint32_t(result);
  if (code == 0 || code == kStatusOccluded) return {};
  if (code == kDeviceRemoved || code == kDeviceReset || code == kDriverDeviceRemoved) {
    return std::unexpected(Error{kDeviceLostText});
  }
  return std::unexpected(callFailure("IDXGISwapChainPresent", result));
}

}  // namespace ui::gpu::d3d11
