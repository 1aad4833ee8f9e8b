/*
 * Holds a hardware device, its immediate context and one sRGB render target, along with a
 * CPU-readable staging texture of the same shape. create() makes the device and then calls
 * resize(). resize() rebuilds the target, its view and the staging texture, then binds the view.
 * Renderers handed device() and context() draw into whatever view is bound. read() copies the
 * target into the staging texture and maps it to get the pixels.
 */
#pragma once
// An offscreen Direct3D 11 target for pixel tests: a hardware device drawing into an sRGB texture
// that is bound as the render target, read back through a staging copy, top row first.
#include <d3d11.h>
#include <wrl/client.h>

#include <cstring>
#include <memory>

#include "gpu/d3d11/call_failure.h"
#include "gpu_d3d11/reference_image.h"
#include "ui/error.h"
#include "ui/geometry.h"

namespace ui::test {

class D3d11Offscreen {
 public:
  static Result<std::unique_ptr<D3d11Offscreen>> create(Size size) {
    std::unique_ptr<D3d11Offscreen> o(new D3d11Offscreen);
    // Uses the default adapter, the hardware driver and the default feature levels; a failure is
    // worded by callFailure with the call's name and code.
    if (HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                       &o->device_, nullptr, &o->context_);
        FAILED(hr)) {
      return std::unexpected(gpu::d3d11::callFailure("D3D11CreateDevice", hr));
    }
    // The first target is made and bound here, so a created object is ready to draw on.
    if (auto r = o->resize(size); !r) return std::unexpected(r.error());
    return o;
  }

  ~D3d11Offscreen() {
    // Unbinds the target and all other pipeline state before the ComPtr members release their
    // objects.
    if (context_) context_->ClearState();
  }

  ID3D11Device* device() const { return device_.Get(); }
  ID3D11DeviceContext* context() const { return context_.Get(); }
  Size size() const { return size_; }

  // A new target of `size`, bound; its contents are undefined until drawn.
  Result<void> resize(Size size) {
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = UINT(size.w);
    desc.Height = UINT(size.h);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET;
    // Unbinding first lets the context drop its reference to the old view before the old objects
    // are released.
    context_->OMSetRenderTargets(0, nullptr, nullptr);
    target_.Reset();
    view_.Reset();
    staging_.Reset();
    if (HRESULT hr = device_->CreateTexture2D(&desc, nullptr, &target_); FAILED(hr)) {
      return std::unexpected(gpu::d3d11::callFailure("DeviceCreateTexture2D", hr));
    }
    if (HRESULT hr = device_->CreateRenderTargetView(target_.Get(), nullptr, &view_); FAILED(hr)) {
      return std::unexpected(gpu::d3d11::callFailure("DeviceCreateRenderTargetView", hr));
    }
    // CopyResource in read() needs the staging texture to match the target in size and format;
    // only its usage, binding and CPU access differ.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (HRESULT hr = device_->CreateTexture2D(&desc, nullptr, &staging_); FAILED(hr)) {
      return std::unexpected(gpu::d3d11::callFailure("DeviceCreateTexture2D", hr));
    }
    // size_ changes only after all three objects were made.
    size_ = size;
    bind();
    return {};
  }

  void bind() { context_->OMSetRenderTargets(1, view_.GetAddressOf(), nullptr); }
  void unbind() { context_->OMSetRenderTargets(0, nullptr, nullptr); }

  // The stored bytes: sRGB-encoded RGBA.
  Result<Pixels> read() {
    context_->CopyResource(staging_.Get(), target_.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (HRESULT hr = context_->Map(staging_.Get(), 0, D3D11_MAP_READ, 0, &mapped); FAILED(hr)) {
      return std::unexpected(gpu::d3d11::callFailure("DeviceContextMap", hr));
    }
    Pixels img{size_.w, size_.h, std::vector<std::uint8_t>(std::size_t(size_.w) * size_.h * 4)};
    for (int y = 0; y < size_.h; ++y) {
      // The mapped rows may be padded, so RowPitch can exceed w*4. For example, the 160-pixel
      // shapes scene copies 640 bytes per row, each taken from offset y*RowPitch.
      std::memcpy(&img.rgba[std::size_t(y) * size_.w * 4], static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch,
                  std::size_t(size_.w) * 4);
    }
    context_->Unmap(staging_.Get(), 0);
    return img;
  }

 private:
  D3d11Offscreen() = default;

  Microsoft::WRL::ComPtr<ID3D11Device> device_;
  Microsoft::WRL::ComPtr<ID3D11DeviceContext> context_;
  Microsoft::WRL::ComPtr<ID3D11Texture2D> target_, staging_;
  Microsoft::WRL::ComPtr<ID3D11RenderTargetView> view_;
  Size size_;
};

}  // namespace ui::test
