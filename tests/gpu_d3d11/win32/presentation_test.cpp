// What the window makes of a presentation's result, and how failed calls are worded.
#include <gtest/gtest.h>

#include <cstdint>

#include "gpu/d3d11/call_failure.h"
#include "gpu/d3d11/presentation.h"

namespace ui::gpu::d3d11 {
namespace {

TEST(Presentation, OnlySuccessAndTheOccludedStatusCountAsPresented) {
  struct Case {
    std::uint32_t result;
    const char* text;  // null: presented
  };
  const Case cases[] = {
      {0x00000000, nullptr},
      {0x087A0001, nullptr},  // DXGI_STATUS_OCCLUDED
      {0x887A0005, "GPU device lost"},
      {0x887A0007, "GPU device lost"},
      {0x88760870, "GPU device lost"},
      {0x887A0001, "IDXGISwapChainPresent: 0x887a0001"},  // DXGI_ERROR_INVALID_CALL
      {0x887A0006, "IDXGISwapChainPresent: 0x887a0006"},  // DXGI_ERROR_DEVICE_HUNG: not a loss here
      {0x80004005, "IDXGISwapChainPresent: 0x80004005"},
      {0x087A0002, "IDXGISwapChainPresent: 0x87a0002"},   // another status: not tolerated
  };
  for (const Case& c : cases) {
    const Result<void> r = presentationOutcome(std::int32_t(c.result));
    if (!c.text) {
      EXPECT_TRUE(r) << std::hex << c.result << ": " << r.error().text;
    } else {
      ASSERT_FALSE(r) << std::hex << c.result;
      EXPECT_EQ(r.error().text, c.text) << std::hex << c.result;
    }
  }
}

TEST(CallFailure, NamesTheCallAndTheCodeInLowerCaseHexadecimal) {
  EXPECT_EQ(callFailureText("D3D11CreateDevice", std::int32_t(0x80004005)), "D3D11CreateDevice: 0x80004005");
  EXPECT_EQ(callFailureText("IDXGIFactory", std::int32_t(0x887A0001)), "IDXGIFactory: 0x887a0001");
  EXPECT_EQ(callFailureText("DeviceCreateBuffer", 1), "DeviceCreateBuffer: 0x1");
}

}  // namespace
}  // namespace ui::gpu::d3d11
