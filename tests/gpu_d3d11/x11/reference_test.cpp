// The reference images that the Direct3D 11 renderer is held to are what the OpenGL ES renderer
// draws. This keeps them true: each scene drawn here must match its checked-in image. After a
// deliberate change of the look, write them anew with VUREL_WRITE_REFERENCE=1 and look at them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu/gl/gl_renderer.h"
#include "gpu/offscreen.h"
#include "gpu_d3d11/reference_image.h"
#include "gpu_d3d11/scenes.h"

namespace ui::test {
namespace {

TEST(ReferenceImages, MatchWhatTheOpenGlEsRendererDraws) {
  auto offscreen = Offscreen::create({64, 64});
  ASSERT_TRUE(offscreen) << offscreen.error().text;
  auto renderer = gpu::GlRenderer::create();
  ASSERT_TRUE(renderer) << renderer.error().text;
  const bool rewrite = std::getenv("VUREL_WRITE_REFERENCE") != nullptr;
  for (const Scene& s : scenes()) {
    (*offscreen)->resize(s.size);
    auto drawn = (*renderer)->draw(*s.ops, s.size);
    ASSERT_TRUE(drawn) << s.name << ": " << drawn.error().text;
    Image read = (*offscreen)->read();
    const Pixels got{read.w, read.h, std::move(read.rgba)};
    writeImage(outputPath("gl-" + s.name), got);
    if (rewrite) {
      ASSERT_TRUE(writeImage(referencePath(s.name), got)) << s.name;
    }
    auto want = readImage(referencePath(s.name));
    ASSERT_TRUE(want) << "cannot read " << referencePath(s.name);
    ASSERT_EQ(want->w, s.size.w) << s.name;
    ASSERT_EQ(want->h, s.size.h) << s.name;
    const Difference d = compare(got, *want, 1);
    EXPECT_EQ(d.pixelsOff, 0) << s.name << ": the largest difference is " << d.largest << ", first at (" << d.firstX
                              << "," << d.firstY << ")";
  }
  renderer->reset();
}

}  // namespace
}  // namespace ui::test
