// The Direct3D 11 renderer draws what the OpenGL ES renderer draws: every scene within one step
// per channel of the reference images.
#include <gtest/gtest.h>

#include <string>

#include "gpu/d3d11/d3d11_renderer.h"
#include "gpu_d3d11/reference_image.h"
#include "gpu_d3d11/scenes.h"
#include "gpu_d3d11/win32/d3d11_offscreen.h"

namespace ui::test {
namespace {

class D3d11RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto o = D3d11Offscreen::create({64, 64});
    ASSERT_TRUE(o) << o.error().text;
    offscreen = std::move(*o);
    auto r = gpu::d3d11::D3d11Renderer::create(offscreen->device(), offscreen->context());
    ASSERT_TRUE(r) << r.error().text;
    renderer = std::move(*r);
  }

  Pixels render(const OpList& ops, Size size, const std::string& name) {
    if (offscreen->size() != size) {
      auto resized = offscreen->resize(size);
      EXPECT_TRUE(resized) << resized.error().text;
    }
    auto drawn = renderer->draw(ops, size);
    EXPECT_TRUE(drawn) << name << ": " << drawn.error().text;
    auto read = offscreen->read();
    EXPECT_TRUE(read) << read.error().text;
    if (!read) return {};
    writeImage(outputPath("d3d11-" + name), *read);
    return std::move(*read);
  }

  void expectReference(const Pixels& got, const Scene& s, const std::string& when = "") {
    auto want = readImage(referencePath(s.name));
    ASSERT_TRUE(want) << "cannot read " << referencePath(s.name);
    ASSERT_EQ(got.w, want->w) << s.name;
    ASSERT_EQ(got.h, want->h) << s.name;
    const Difference d = compare(got, *want, 1);
    EXPECT_EQ(d.pixelsOff, 0) << s.name << when << ": the largest difference is " << d.largest << ", first at ("
                              << d.firstX << "," << d.firstY << ")";
  }

  // The renderer goes first: its objects belong to the offscreen target's device.
  std::unique_ptr<D3d11Offscreen> offscreen;
  std::unique_ptr<gpu::d3d11::D3d11Renderer> renderer;

  void TearDown() override { renderer.reset(); }
};

TEST_F(D3d11RendererTest, DrawsEverySceneAsTheReferenceShowsIt) {
  for (const Scene& s : scenes()) expectReference(render(*s.ops, s.size, s.name), s);
}

// The glyph atlas and the vertex buffers live on across frames and target sizes: a second round
// rasterises nothing anew and still matches, after the target changed size in between.
TEST_F(D3d11RendererTest, KeepsItsGlyphsAndBuffersAcrossFramesAndSizes) {
  const std::vector<Scene> all = scenes();
  for (const Scene& s : all) render(*s.ops, s.size, s.name);
  for (const Scene& s : all) {
    const Pixels again = render(*s.ops, s.size, s.name + "-again");
    EXPECT_EQ(renderer->lastGlyphUploads(), 0u) << s.name;
    expectReference(again, s, " (second round)");
  }
}

// Every path of the batches at once, through the plain path: the fast one must match it.
TEST_F(D3d11RendererTest, TheUnsplitPathDrawsTheSamePixels) {
  auto plain = gpu::d3d11::D3d11Renderer::create(offscreen->device(), offscreen->context(), gpu::Batcher::Split::None);
  ASSERT_TRUE(plain) << plain.error().text;
  for (const Scene& s : scenes()) {
    if (offscreen->size() != s.size) {
      ASSERT_TRUE(offscreen->resize(s.size));
    }
    ASSERT_TRUE((*plain)->draw(*s.ops, s.size));
    auto read = offscreen->read();
    ASSERT_TRUE(read);
    expectReference(*read, s, " (unsplit)");
  }
}

TEST_F(D3d11RendererTest, AnEmptyTargetDrawsNothingAndSucceeds) {
  OpList ops;
  ops.add(FillRRectOp{{{0, 0}, {10, 10}}, 0, Color{0, 0, 0, 255}});
  EXPECT_TRUE(renderer->draw(ops, {0, 0}));
  EXPECT_TRUE(renderer->draw(ops, {10, 0}));
}

TEST_F(D3d11RendererTest, RefusesToDrawWithoutAnSrgbTarget) {
  OpList ops;
  offscreen->unbind();
  auto none = renderer->draw(ops, {64, 64});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().text, "gpu: no render target is bound");

  // A target that stores values as they are would blend in the wrong space.
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = desc.Height = 16;
  desc.MipLevels = desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.SampleDesc.Count = 1;
  desc.BindFlags = D3D11_BIND_RENDER_TARGET;
  Microsoft::WRL::ComPtr<ID3D11Texture2D> texture;
  Microsoft::WRL::ComPtr<ID3D11RenderTargetView> view;
  ASSERT_HRESULT_SUCCEEDED(offscreen->device()->CreateTexture2D(&desc, nullptr, &texture));
  ASSERT_HRESULT_SUCCEEDED(offscreen->device()->CreateRenderTargetView(texture.Get(), nullptr, &view));
  offscreen->context()->OMSetRenderTargets(1, view.GetAddressOf(), nullptr);
  auto linear = renderer->draw(ops, {16, 16});
  ASSERT_FALSE(linear);
  EXPECT_EQ(linear.error().text, "gpu: the render target is not sRGB-encoded");
  offscreen->bind();
}

}  // namespace
}  // namespace ui::test
