/*
 * Creates a Direct3D 11 device and a windowed swap chain for a window and wraps them as a drawing
 * context. The context keeps one render target view over the swap chain's buffer: fit() drops and
 * rebuilds it when the client size changes, and makeCurrent() binds it, so fit has to run before
 * drawing. Failures while creating are prefixed with the context step's name; later ones carry
 * only the call name and result code.
 */
#include "gpu/d3d11/d3d11_context.h"

#include <d3d11.h>
#include <dxgi.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>

#include "gpu/d3d11/call_failure.h"
#include "gpu/d3d11/d3d11_renderer.h"
#include "gpu/d3d11/presentation.h"

namespace ui::gpu::d3d11 {
namespace {

using Microsoft::WRL::ComPtr;

// A failure while the context is made: the context step's name comes first.
std::unexpected<Error> creationFailure(std::string_view call, HRESULT result) {
  // Gives texts such as "NewContext: D3D11CreateDevice: " followed by the code in hexadecimal.
  return std::unexpected(Error{std::string(contextStep) + ": " + callFailureText(call, result)});
}

class D3d11Context final : public gpu::Context {
 public:
  D3d11Context(ComPtr<ID3D11Device> device, ComPtr<ID3D11DeviceContext> immediate, ComPtr<IDXGISwapChain> swapChain,
               Size size)
      : device_(std::move(device)), immediate_(std::move(immediate)), swapChain_(std::move(swapChain)), fitted_(size) {}

  ~D3d11Context() override {
    // The swap chain's buffer may not be bound when it goes.
    if (immediate_) {
      immediate_->OMSetRenderTargets(0, nullptr, nullptr);
      immediate_->ClearState();
    }
  }

  Result<void> fit(Size client) override {
    // A minimised window has no client area: keep the buffers as they are.
    if (client.w <= 0 || client.h <= 0) return {};
    // The swap chain was made at the client size read at creation, so a first fit at that size
    // skips the resize and only creates the view.
    if (client != fitted_) {
      // Every reference to the buffers goes before they can be resized.
      immediate_->OMSetRenderTargets(0, nullptr, nullptr);
      target_.Reset();
      // Buffer count 0 and DXGI_FORMAT_UNKNOWN keep the existing count and format, so only width
      // and height change.
      if (HRESULT hr = swapChain_->ResizeBuffers(0, UINT(client.w), UINT(client.h), DXGI_FORMAT_UNKNOWN, 0);
          FAILED(hr)) {
        return std::unexpected(callFailure("IDXGISwapChainResizeBuffers", hr));
      }
      // Recorded only after a successful resize, so after a failure the old size stays and the
      // next fit tries again.
      fitted_ = client;
    }
    // target_ is null here after a resize or on the first fit; otherwise the existing view still
    // matches the buffers.
    if (target_) return {};
    ComPtr<ID3D11Texture2D> buffer;
    if (HRESULT hr = swapChain_->GetBuffer(0, IID_PPV_ARGS(&buffer)); FAILED(hr)) {
      return std::unexpected(callFailure("IDXGISwapChainGetBuffer", hr));
    }
    if (HRESULT hr = device_->CreateRenderTargetView(buffer.Get(), nullptr, &target_); FAILED(hr)) {
      return std::unexpected(callFailure("DeviceCreateRenderTargetView", hr));
    }
    return {};
  }

  Result<void> makeCurrent() override {
    // Binds whatever target_ holds, so fit must already have created it.
    immediate_->OMSetRenderTargets(1, target_.GetAddressOf(), nullptr);
    return {};
  }

  Result<std::unique_ptr<Renderer>> newRenderer() override {
    // A creation failure passes through unchanged; success is returned as the generic Renderer.
    auto renderer = D3d11Renderer::create(device_.Get(), immediate_.Get());
    if (!renderer) return std::unexpected(renderer.error());
    return std::unique_ptr<Renderer>(std::move(*renderer));
  }

  // Sync interval 1 waits for the vertical blank; presentationOutcome turns the result code into
  // success or an error.
  Result<void> present() override { return presentationOutcome(swapChain_->Present(1, 0)); }

 private:
  ComPtr<ID3D11Device> device_;
  ComPtr<ID3D11DeviceContext> immediate_;
  ComPtr<IDXGISwapChain> swapChain_;
  // Null before the first fit and between a resize and the rebuilt view.
  ComPtr<ID3D11RenderTargetView> target_;
  Size fitted_;  // the buffers' size
};

}  // namespace

Result<std::unique_ptr<gpu::Context>> newContext(std::uintptr_t hwnd) {
  const HWND window = reinterpret_cast<HWND>(hwnd);
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> immediate;
  // Default adapter, hardware driver, no flags and the default feature levels; the level reached
  // is not asked for.
  if (HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                     &device, nullptr, &immediate);
      FAILED(hr)) {
    return creationFailure("D3D11CreateDevice", hr);
  }

  // The factory that made the device's adapter makes its swap chains.
  ComPtr<IDXGIDevice> dxgiDevice;
  // Queries the DXGI interface of the device so its adapter, and from that the factory, can be
  // reached.
  if (HRESULT hr = device.As(&dxgiDevice); FAILED(hr)) return creationFailure("IUnknownQueryInterface", hr);
  ComPtr<IDXGIAdapter> adapter;
  if (HRESULT hr = dxgiDevice->GetAdapter(&adapter); FAILED(hr)) return creationFailure("IDXGIDeviceGetAdapter", hr);
  ComPtr<IDXGIFactory> factory;
  if (HRESULT hr = adapter->GetParent(IID_PPV_ARGS(&factory)); FAILED(hr)) {
    return creationFailure("IDXGIObjectGetParent", hr);
  }

  RECT client{};
  GetClientRect(window, &client);
  // Stored as fitted_ below, so the buffers and the recorded size start out matching.
  const Size size{int(client.right - client.left), int(client.bottom - client.top)};
  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc.Width = UINT(size.w);
  desc.BufferDesc.Height = UINT(size.h);
  // An sRGB format, so linear colours written by the shader are encoded to sRGB on output.
  desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
  desc.SampleDesc.Count = 1;
  desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  // One buffer with the discard swap effect in a windowed chain, with no flags.
  desc.BufferCount = 1;
  desc.OutputWindow = window;
  desc.Windowed = TRUE;
  desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  desc.Flags = 0;
  ComPtr<IDXGISwapChain> swapChain;
  if (HRESULT hr = factory->CreateSwapChain(device.Get(), &desc, &swapChain); FAILED(hr)) {
    return creationFailure("IDXGIFactory", hr);
  }
  // fitted_ starts at the creation size and target_ empty until the first fit.
  return std::make_unique<D3d11Context>(std::move(device), std::move(immediate), std::move(swapChain), size);
}

}  // namespace ui::gpu::d3d11
