/*
 * Draws the batcher's batches with Direct3D 11 into whatever render target the caller has bound.
 * create builds the shaders, input layouts and fixed pipeline states, then keeps the glyph cache's
 * atlas mirrored in a one-byte-per-texel texture. Each draw sets the viewport and frame constants
 * and then walks the batches. Before each batch it syncs the atlas, uploads the batch's vertices
 * into a growing dynamic buffer that shares one immutable index buffer, and issues indexed draws
 * step by step. inUse_ remembers which program and blend state are bound, so use() rebinds only on
 * a change; setting it to -1 forces a full rebind.
 */
#include "gpu/d3d11/d3d11_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "gpu/d3d11/call_failure.h"
#include "gpu/d3d11/shaders/fill.h"
#include "gpu/d3d11/shaders/quad.h"

namespace ui::gpu::d3d11 {
namespace {

namespace shaders = ui::d3d11::shaders;  // the compiled bytecode

// The layout of the constant buffer that is bound to slot 0 of both the vertex and pixel stages:
// the target's width and height, then the atlas's, in pixels.
struct FrameConstants {
  float viewport[2];
  float atlasSize[2];
};

// The largest side of a texture at the device's feature level.
int maxTextureSide(ID3D11Device* device) {
  // Level 11_0 and above report the Direct3D 11 requirement (16384); lower levels fall back to the
  // fixed limit of their level.
  const D3D_FEATURE_LEVEL level = device->GetFeatureLevel();
  if (level >= D3D_FEATURE_LEVEL_11_0) return D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION;
  if (level >= D3D_FEATURE_LEVEL_10_0) return 8192;
  if (level >= D3D_FEATURE_LEVEL_9_3) return 4096;
  return 2048;
}

// Every element reads input slot 0 as per-vertex data, so all attributes come from one interleaved
// QuadVertex buffer.
D3D11_INPUT_ELEMENT_DESC element(const char* semantic, UINT index, DXGI_FORMAT format, std::size_t offset) {
  return {semantic, index, format, 0, UINT(offset), D3D11_INPUT_PER_VERTEX_DATA, 0};
}

// Only these three sRGB formats pass; a linear or typeless view makes draw fail before anything is
// drawn.
bool encodesSrgb(DXGI_FORMAT format) {
  return format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB || format == DXGI_FORMAT_B8G8R8A8_UNORM_SRGB ||
         format == DXGI_FORMAT_B8G8R8X8_UNORM_SRGB;
}

}  // namespace

// Each group of calls returns on its first failure, and the ComPtrs in p and s release whatever
// was already made. The closing syncAtlas uploads any atlas the cache already holds before the
// first draw; if it fails, the renderer is discarded.
Result<std::unique_ptr<D3d11Renderer>> D3d11Renderer::create(ID3D11Device* device, ID3D11DeviceContext* context,
                                                             Batcher::Split split) {
  Programs p;
  HRESULT hr = device->CreateVertexShader(shaders::quadVertex, sizeof shaders::quadVertex, nullptr, &p.quadVertex);
  // Runs only if the first creation succeeded, so the single check below covers both calls.
  if (SUCCEEDED(hr)) hr = device->CreateVertexShader(shaders::fillVertex, sizeof shaders::fillVertex, nullptr, &p.fillVertex);
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateVertexShader", hr));
  hr = device->CreatePixelShader(shaders::quadPixel, sizeof shaders::quadPixel, nullptr, &p.quadPixel);
  if (SUCCEEDED(hr)) hr = device->CreatePixelShader(shaders::fillPixel, sizeof shaders::fillPixel, nullptr, &p.fillPixel);
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreatePixelShader", hr));

  const D3D11_INPUT_ELEMENT_DESC quadElements[] = {
      element("POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, offsetof(QuadVertex, x)),
      element("COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, offsetof(QuadVertex, color)),
      element("TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, offsetof(QuadVertex, shape)),
      element("TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT, offsetof(QuadVertex, params)),
      element("TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT, offsetof(QuadVertex, clip)),
      element("TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT, offsetof(QuadVertex, roundedClip)),
  };
  // The layout is checked against the input signature in the vertex shader's bytecode, so it must
  // name what that shader reads.
  hr = device->CreateInputLayout(quadElements, UINT(std::size(quadElements)), shaders::quadVertex,
                                 sizeof shaders::quadVertex, &p.quadLayout);
  // The fill program reads the first two fields of the same vertices.
  if (SUCCEEDED(hr)) {
    // Only POSITION and COLOR, the first two elements, with the same QuadVertex stride and
    // offsets.
    hr = device->CreateInputLayout(quadElements, 2, shaders::fillVertex, sizeof shaders::fillVertex, &p.fillLayout);
  }
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateInputLayout", hr));

  States s;
  // Premultiplied: destination = source + destination × (1 − source alpha), alpha alike.
  D3D11_BLEND_DESC blend{};
  blend.RenderTarget[0].BlendEnable = TRUE;
  blend.RenderTarget[0].SrcBlend = blend.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_ONE;
  blend.RenderTarget[0].DestBlend = blend.RenderTarget[0].DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
  blend.RenderTarget[0].BlendOp = blend.RenderTarget[0].BlendOpAlpha = D3D11_BLEND_OP_ADD;
  blend.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
  hr = device->CreateBlendState(&blend, &s.premultiplied);
  if (SUCCEEDED(hr)) {
    // The same description with blending off, so the source replaces the destination; the write
    // mask stays on all channels.
    blend.RenderTarget[0].BlendEnable = FALSE;
    hr = device->CreateBlendState(&blend, &s.opaque);
  }
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateBlendState", hr));

  D3D11_RASTERIZER_DESC raster{};
  raster.FillMode = D3D11_FILL_SOLID;
  // Culling is off, so the winding of the two triangles per quad does not matter.
  raster.CullMode = D3D11_CULL_NONE;
  raster.DepthClipEnable = TRUE;
  hr = device->CreateRasterizerState(&raster, &s.rasterizer);
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateRasterizerState", hr));

  D3D11_SAMPLER_DESC sampler{};
  sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  // Clamping keeps linear samples near an atlas edge from wrapping to the opposite side.
  sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  sampler.ComparisonFunc = D3D11_COMPARISON_NEVER;
  sampler.MaxLOD = D3D11_FLOAT32_MAX;
  hr = device->CreateSamplerState(&sampler, &s.sampler);
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateSamplerState", hr));

  D3D11_BUFFER_DESC constants{};
  // Four floats make 16 bytes, which meets the rule that a constant buffer's size is a multiple of
  // 16.
  constants.ByteWidth = sizeof(FrameConstants);
  constants.Usage = D3D11_USAGE_DEFAULT;
  constants.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  hr = device->CreateBuffer(&constants, nullptr, &s.frame);
  if (FAILED(hr)) return std::unexpected(callFailure("DeviceCreateBuffer", hr));

  // The constructor is private, hence new rather than make_unique.
  std::unique_ptr<D3d11Renderer> renderer(new D3d11Renderer(device, context, std::move(p), std::move(s), split));
  if (auto synced = renderer->syncAtlas(); !synced) return std::unexpected(synced.error());
  return renderer;
}

// cache_ is declared before batcher_, so the batcher is given an already constructed cache; at
// level 11_0 the cache may grow to 16384 on a side.
D3d11Renderer::D3d11Renderer(ComPtr<ID3D11Device> device, ComPtr<ID3D11DeviceContext> context, Programs programs,
                             States states, Batcher::Split split)
    : device_(std::move(device)),
      context_(std::move(context)),
      programs_(std::move(programs)),
      states_(std::move(states)),
      cache_(std::max(maxTextureSide(device_.Get()), 64)),
      batcher_(cache_, split) {}

Result<void> D3d11Renderer::draw(const OpList& ops, Size size) {
  // Cleared first, so a frame that draws nothing reports no uploads.
  glyphUploads_ = 0;
  if (size.w <= 0 || size.h <= 0) return {};
  ComPtr<ID3D11RenderTargetView> target;
  context_->OMGetRenderTargets(1, &target, nullptr);
  if (!target) return std::unexpected(Error{"gpu: no render target is bound"});
  D3D11_RENDER_TARGET_VIEW_DESC view{};
  target->GetDesc(&view);
  // Blending happens in linear light only where the target encodes what it stores.
  if (!encodesSrgb(view.Format)) return std::unexpected(Error{"gpu: the render target is not sRGB-encoded"});
  // Subtracting this from the count after the loop gives only the glyphs packed during this frame.
  const std::uint64_t packedBefore = cache_.packed();

  const D3D11_VIEWPORT viewport{0, 0, float(size.w), float(size.h), 0, 1};
  context_->RSSetViewports(1, &viewport);
  context_->RSSetState(states_.rasterizer.Get());
  context_->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context_->VSSetConstantBuffers(0, 1, states_.frame.GetAddressOf());
  context_->PSSetConstantBuffers(0, 1, states_.frame.GetAddressOf());
  context_->PSSetSamplers(0, 1, states_.sampler.GetAddressOf());

  size_ = size;
  // Other code may have changed the pipeline between frames, so the first use() of the frame must
  // rebind everything.
  inUse_ = -1;
  // Written with the atlas size at the start of the frame; syncAtlas rewrites it if the atlas
  // grows partway through.
  const FrameConstants frame{{float(size.w), float(size.h)}, {float(atlasSize_.w), float(atlasSize_.h)}};
  context_->UpdateSubresource(states_.frame.Get(), 0, nullptr, &frame, 0, 0);

  batcher_.begin(ops, size);
  while (!batcher_.done()) {
    const Batch& batch = batcher_.next();
    // next() may pack new glyphs into the cache, so the atlas is synced before each batch is
    // drawn. The first error ends the frame with the remaining batches undrawn.
    if (auto synced = syncAtlas(); !synced) return synced;
    if (auto drawn = drawBatch(batch, target.Get()); !drawn) return drawn;
  }
  glyphUploads_ = cache_.packed() - packedBefore;
  return {};
}

// Three cases. With no growth and no changes, nothing happens. When the size has changed and is
// positive, a new texture is built from all texels. At the same size, each changed rectangle is
// copied. For example, a change from (10,20) to (30,28) in a 1024-wide atlas starts at texel
// 20×1024+10 = 20490, with a row pitch of 1024 bytes.
Result<void> D3d11Renderer::syncAtlas() {
  const Size size = cache_.size();
  const bool grown = size != atlasSize_;
  if (!grown && cache_.changes().empty()) return {};
  if (grown && size.w > 0 && size.h > 0) {
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = UINT(size.w);
    desc.Height = UINT(size.h);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    // The cache's texels are tight rows of one byte each, so the row pitch is the width in bytes.
    const D3D11_SUBRESOURCE_DATA texels{cache_.texels().data(), UINT(size.w), 0};
    ComPtr<ID3D11Texture2D> texture;
    if (HRESULT hr = device_->CreateTexture2D(&desc, &texels, &texture); FAILED(hr)) {
      return std::unexpected(callFailure("DeviceCreateTexture2D", hr));
    }
    ComPtr<ID3D11ShaderResourceView> view;
    if (HRESULT hr = device_->CreateShaderResourceView(texture.Get(), nullptr, &view); FAILED(hr)) {
      return std::unexpected(callFailure("DeviceCreateShaderResourceView", hr));
    }
    // Replaced only after both creations succeed, so a failure keeps the old texture and
    // atlasSize_, and the next sync tries again.
    atlas_ = std::move(texture);
    atlasView_ = std::move(view);
    atlasSize_ = size;
    inUse_ = -1;  // the coverage program must see the new texture
    // size_ stays zero until the first draw, which writes these constants itself.
    if (size_.w > 0) {
      const FrameConstants frame{{float(size_.w), float(size_.h)}, {float(size.w), float(size.h)}};
      context_->UpdateSubresource(states_.frame.Get(), 0, nullptr, &frame, 0, 0);
    }
  } else if (!grown) {
    for (const Rect& r : cache_.changes()) {
      // Direct3D treats the box's right and bottom bounds as exclusive.
      const D3D11_BOX box{UINT(r.min.x), UINT(r.min.y), 0, UINT(r.max.x), UINT(r.max.y), 1};
      const std::uint8_t* origin =
          cache_.texels().data() + std::size_t(r.min.y) * std::size_t(size.w) + std::size_t(r.min.x);
      context_->UpdateSubresource(atlas_.Get(), 0, &box, origin, UINT(size.w), 0);
    }
  }
  // Also cleared after a rebuild, since the new texture already holds every texel.
  cache_.takeChanges();
  return {};
}

// staged_ holds the batch's vertices, four per quad, followed by four per span, so span i is quad
// batch.quads()+i, the position drawBatch indexes.
Result<void> D3d11Renderer::upload(const Batch& batch) {
  // The quads of the batch, then one per opaque span: those go through the fill program.
  staged_.assign(batch.vertices.begin(), batch.vertices.end());
  for (const SolidSpan& s : batch.spans) {
    const float left = float(s.rect.min.x), top = float(s.rect.min.y);
    const float right = float(s.rect.max.x), bottom = float(s.rect.max.y);
    // Left-top, right-top, left-bottom, right-bottom, the order the index pattern below turns into
    // two triangles.
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
      QuadVertex v;
      v.x = x;
      v.y = y;
      v.color[0] = s.color.r;
      v.color[1] = s.color.g;
      v.color[2] = s.color.b;
      v.color[3] = s.color.a;
      staged_.push_back(v);
    }
  }
  const std::size_t quads = staged_.size() / 4;
  if (quads == 0) return {};

  if (quads > vertexQuads_) {
    // Room to spare, so a frame slightly busier than the last does not need a bigger buffer.
    const std::size_t room = std::max(quads + quads / 2, std::size_t(256));
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = UINT(room * 4 * sizeof(QuadVertex));
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    // Emptied before creating, so a failed creation leaves a capacity of 0 and the next upload
    // retries instead of mapping a missing buffer.
    vertices_.Reset();
    vertexQuads_ = 0;
    if (HRESULT hr = device_->CreateBuffer(&desc, nullptr, &vertices_); FAILED(hr)) {
      return std::unexpected(callFailure("DeviceCreateBuffer", hr));
    }
    vertexQuads_ = room;
  }
  // Discarding hands out fresh storage instead of waiting for the GPU to finish with the last
  // batch's vertices.
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (HRESULT hr = context_->Map(vertices_.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); FAILED(hr)) {
    return std::unexpected(callFailure("DeviceContextMap", hr));
  }
  // Fits, because quads never exceeds vertexQuads_ at this point.
  std::memcpy(mapped.pData, staged_.data(), staged_.size() * sizeof(QuadVertex));
  context_->Unmap(vertices_.Get(), 0);

  // The index buffer is sized to the vertex buffer's capacity. It never changes once filled, so it
  // is rebuilt only when the vertex buffer outgrows it. Quad 2 gives 8, 9, 10, 10, 9, 11.
  if (quads > indexQuads_) {
    const std::size_t room = vertexQuads_;
    std::vector<std::uint32_t> indices;
    indices.reserve(room * 6);
    for (std::uint32_t i = 0; i < room; ++i) {
      const std::uint32_t b = i * 4;
      for (std::uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) indices.push_back(k);
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = UINT(indices.size() * sizeof(std::uint32_t));
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = D3D11_BIND_INDEX_BUFFER;
    const D3D11_SUBRESOURCE_DATA data{indices.data(), 0, 0};
    indices_.Reset();
    indexQuads_ = 0;
    if (HRESULT hr = device_->CreateBuffer(&desc, &data, &indices_); FAILED(hr)) {
      return std::unexpected(callFailure("DeviceCreateBuffer", hr));
    }
    indexQuads_ = room;
  }
  const UINT stride = sizeof(QuadVertex), offset = 0;
  // Bound on every upload because either buffer may have just been replaced.
  context_->IASetVertexBuffers(0, 1, vertices_.GetAddressOf(), &stride, &offset);
  context_->IASetIndexBuffer(indices_.Get(), DXGI_FORMAT_R32_UINT, 0);
  return {};
}

// Coverage uses the quad program and the atlas; every other kind uses the fill program. Clear
// draws unblended, and all other kinds use premultiplied blending. The atlas view is bound only
// here, which is why syncAtlas resets inUse_.
void D3d11Renderer::use(StepKind kind) {
  if (inUse_ == int(kind)) return;
  inUse_ = int(kind);
  if (kind == StepKind::Coverage) {
    context_->IASetInputLayout(programs_.quadLayout.Get());
    context_->VSSetShader(programs_.quadVertex.Get(), nullptr, 0);
    context_->PSSetShader(programs_.quadPixel.Get(), nullptr, 0);
    context_->PSSetShaderResources(0, 1, atlasView_.GetAddressOf());
  } else {
    context_->IASetInputLayout(programs_.fillLayout.Get());
    context_->VSSetShader(programs_.fillVertex.Get(), nullptr, 0);
    context_->PSSetShader(programs_.fillPixel.Get(), nullptr, 0);
  }
  ID3D11BlendState* blend = kind == StepKind::Clear ? states_.opaque.Get() : states_.premultiplied.Get();
  context_->OMSetBlendState(blend, nullptr, 0xffffffff);
}

Result<void> D3d11Renderer::drawBatch(const Batch& batch, ID3D11RenderTargetView* target) {
  if (batch.steps.empty()) return {};
  if (auto uploaded = upload(batch); !uploaded) return uploaded;
  // Turns a span index into its first index: with 10 quads, span 2 starts at (10+2)×6 = 72.
  const auto spanQuad = [&](std::uint32_t span) { return UINT((batch.quads() + span) * 6); };
  for (const BatchStep& step : batch.steps) {
    if (step.kind != StepKind::Clear) {
      use(step.kind);
      // Non-clear steps count quads, at six indices each.
      context_->DrawIndexed(step.count * 6, step.first * 6, 0);
      continue;
    }
    // Spans covering the whole target become clears; runs of the others, one unblended draw.
    std::uint32_t run = step.first;
    const std::uint32_t end = step.first + step.count;
    // i reaches end as a sentinel that flushes the last run. With spans 0 to 3 where span 2 covers
    // the target, i=2 draws spans 0 and 1 as 12 indices and then clears, and i=4 draws span 3.
    for (std::uint32_t i = step.first; i <= end; ++i) {
      const bool whole = i < end && batch.spans[i].rect == Rect{{0, 0}, {size_.w, size_.h}};
      if (i < end && !whole) continue;
      // Skips empty runs, such as two full-target spans in a row.
      if (i > run) {
        use(StepKind::Clear);
        context_->DrawIndexed((i - run) * 6, spanQuad(run), 0);
      }
      if (whole) {
        const LinearColor& c = batch.spans[i].color;
        const float colour[4] = {c.r, c.g, c.b, c.a};
        // A clear fills the whole view with no blending, the same pixels an unblended full-target
        // quad would give.
        context_->ClearRenderTargetView(target, colour);
      }
      run = i + 1;
    }
  }
  return {};
}

}  // namespace ui::gpu::d3d11
