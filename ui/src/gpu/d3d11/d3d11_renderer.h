#pragma once
// The Direct3D 11 renderer: draws the batches that the API-neutral batcher makes of an operation
// list into the render target bound on the device context, which must be sRGB-encoded (the
// swap chain's is). Coverage quads go through the coverage program, translucent interiors through
// the fill program, opaque spans through the fill program unblended (the whole target by a clear),
// so it draws the same pixels as the OpenGL ES renderer.
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gpu/batcher.h"
#include "gpu/glyph_cache.h"
#include "gpu/renderer.h"

namespace ui::gpu::d3d11 {

using Microsoft::WRL::ComPtr;

class D3d11Renderer final : public Renderer {
 public:
  static Result<std::unique_ptr<D3d11Renderer>> create(ID3D11Device* device, ID3D11DeviceContext* context,
                                                       Batcher::Split split = Batcher::Split::Interiors);

  Result<void> draw(const OpList& ops, Size size) override;

  // Glyphs rasterised and sent to the atlas by the last draw.
  std::uint64_t lastGlyphUploads() const { return glyphUploads_; }

 private:
  struct Programs {
    ComPtr<ID3D11VertexShader> quadVertex, fillVertex;
    ComPtr<ID3D11PixelShader> quadPixel, fillPixel;
    ComPtr<ID3D11InputLayout> quadLayout, fillLayout;
  };
  struct States {
    ComPtr<ID3D11BlendState> premultiplied, opaque;
    ComPtr<ID3D11RasterizerState> rasterizer;
    ComPtr<ID3D11SamplerState> sampler;
    ComPtr<ID3D11Buffer> frame;  // constant buffer: viewport and atlas sizes
  };

  D3d11Renderer(ComPtr<ID3D11Device> device, ComPtr<ID3D11DeviceContext> context, Programs programs, States states,
                Batcher::Split split);

  Result<void> syncAtlas();
  Result<void> upload(const Batch& batch);
  Result<void> drawBatch(const Batch& batch, ID3D11RenderTargetView* target);
  void use(StepKind kind);

  ComPtr<ID3D11Device> device_;
  ComPtr<ID3D11DeviceContext> context_;
  Programs programs_;
  States states_;
  ComPtr<ID3D11Texture2D> atlas_;
  ComPtr<ID3D11ShaderResourceView> atlasView_;
  Size atlasSize_;
  ComPtr<ID3D11Buffer> vertices_, indices_;
  std::size_t vertexQuads_ = 0, indexQuads_ = 0;  // what the buffers can hold
  GlyphCache cache_;
  Batcher batcher_;

  // Per frame.
  Size size_;
  int inUse_ = -1;  // the StepKind whose program and blending are set, -1 for none
  std::vector<QuadVertex> staged_;  // the batch's quads, then one quad per opaque span
  std::uint64_t glyphUploads_ = 0;
};

}  // namespace ui::gpu::d3d11
