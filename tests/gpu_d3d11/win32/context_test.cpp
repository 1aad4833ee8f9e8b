// The Direct3D 11 context on a real window: made, fitted to new client sizes, drawn on and
// presented; and the text of a swap chain that cannot be made.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gpu/d3d11/d3d11_context.h"
#include "gpu_d3d11/scenes.h"

namespace ui::test {
namespace {

// A plain window of the given client size, shown so that the swap chain has somewhere to go.
class TestWindow {
 public:
  explicit TestWindow(Size client) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"vurel-d3d11-test";
    RegisterClassExW(&wc);  // fails harmlessly when a test before registered it
    RECT r{0, 0, client.w, client.h};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left, r.bottom - r.top,
                            nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd_) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  }
  ~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  Size client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {int(r.right), int(r.bottom)};
  }
  void resizeClient(Size client) {
    RECT r{0, 0, client.w, client.h};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  }

 private:
  HWND hwnd_ = nullptr;
};

TEST(D3d11Context, DrawsAndPresentsThroughTheFramesOfAWindowThatChangesSize) {
  TestWindow window({320, 240});
  ASSERT_NE(window.hwnd(), nullptr);
  auto context = gpu::d3d11::newContext(reinterpret_cast<std::uintptr_t>(window.hwnd()));
  ASSERT_TRUE(context) << context.error().text;
  gpu::Context& c = **context;

  // The first frame fits the target as it is; later ones after the client area changed.
  const Scene scene = scenes().front();
  std::unique_ptr<gpu::Renderer> renderer;
  for (Size wanted : {Size{320, 240}, Size{400, 300}, Size{400, 300}, Size{200, 150}}) {
    if (window.client() != wanted) window.resizeClient(wanted);
    const Size client = window.client();
    ASSERT_TRUE(c.fit(client)) << client.w << "x" << client.h;
    ASSERT_TRUE(c.makeCurrent());
    if (!renderer) {
      auto made = c.newRenderer();
      ASSERT_TRUE(made) << made.error().text;
      renderer = std::move(*made);
    }
    auto drawn = renderer->draw(*scene.ops, client);
    ASSERT_TRUE(drawn) << drawn.error().text;
    auto presented = c.present();
    EXPECT_TRUE(presented) << presented.error().text;
  }
  // A minimised window's empty client area leaves the buffers as they are.
  EXPECT_TRUE(c.fit({0, 0}));
  renderer.reset();
}

TEST(D3d11Context, ASwapChainForNoWindowFailsWithTheFactorysName) {
  auto context = gpu::d3d11::newContext(0);
  ASSERT_FALSE(context);
  // "NewContext: IDXGIFactory: 0x..." and nothing else.
  const std::string& text = context.error().text;
  EXPECT_EQ(text.rfind("NewContext: IDXGIFactory: 0x", 0), 0u) << text;
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef", std::string("NewContext: IDXGIFactory: 0x").size()),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

// Run with Wine's Direct3D switched off (WINE_D3D_CONFIG=renderer=no3d, see tests/CMakeLists.txt):
// the first step fails, and the text names it with its code.
TEST(D3d11ContextWithoutDirect3D, FailsAtTheDeviceWithItsCode) {
  const char* config = std::getenv("WINE_D3D_CONFIG");
  if (!config || std::string(config).find("no3d") == std::string::npos) GTEST_SKIP() << "Direct3D is on";
  TestWindow window({320, 240});
  ASSERT_NE(window.hwnd(), nullptr);
  auto context = gpu::d3d11::newContext(reinterpret_cast<std::uintptr_t>(window.hwnd()));
  ASSERT_FALSE(context);
  const std::string prefix = "NewContext: D3D11CreateDevice: 0x";
  const std::string& text = context.error().text;
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_GT(text.size(), prefix.size()) << text;
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos) << text;
}

}  // namespace
}  // namespace ui::test
