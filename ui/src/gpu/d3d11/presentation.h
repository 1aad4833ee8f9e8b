#pragma once
// What a swap chain's presentation result means for the window: the occluded status is no
// failure (the frame counts as presented); the device-loss results become "GPU device lost";
// every other non-zero result is a failure of "IDXGISwapChainPresent".
#include <cstdint>

#include "ui/error.h"

namespace ui::gpu::d3d11 {

inline constexpr std::uint32_t kStatusOccluded = 0x087A0001;        // DXGI_STATUS_OCCLUDED
inline constexpr std::uint32_t kDeviceRemoved = 0x887A0005;         // DXGI_ERROR_DEVICE_REMOVED
inline constexpr std::uint32_t kDeviceReset = 0x887A0007;           // DXGI_ERROR_DEVICE_RESET
inline constexpr std::uint32_t kDriverDeviceRemoved = 0x88760870;   // D3DDDIERR_DEVICEREMOVED

inline constexpr const char* kDeviceLostText = "GPU device lost";

Result<void> presentationOutcome(std::int32_t result);

}  // namespace ui::gpu::d3d11
