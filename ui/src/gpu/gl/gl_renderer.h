#pragma once
// The OpenGL ES 3 renderer: draws the batches that the API-neutral batcher makes of an operation
// list. One vertex buffer per batch; coverage quads through the coverage program, translucent
// interiors through the plain fill program, opaque interiors as scissored clears.
#include <cstdint>
#include <memory>
#include <vector>

#include "gpu/batcher.h"
#include "gpu/gl/atlas_texture.h"
#include "gpu/gl/fill_shader.h"
#include "gpu/gl/gl_object.h"
#include "gpu/gl/quad_shader.h"
#include "gpu/glyph_cache.h"
#include "gpu/renderer.h"

namespace ui::gpu {

// What the last draw did, for tests and benchmarks.
struct FrameStats {
  std::uint64_t glyphUploads = 0;  // glyphs rasterised and sent to the atlas
  int quads = 0;                   // through the coverage program
  int fillQuads = 0;               // through the fill program
  int clears = 0;                  // scissored clears of opaque interiors
  int drawCalls = 0;
  int atlasFlushes = 0;
};

class GlRenderer final : public Renderer {
 public:
  static Result<std::unique_ptr<GlRenderer>> create(Batcher::Split split = Batcher::Split::Interiors);

  Result<void> draw(const OpList& ops, Size size) override;
  const FrameStats& lastFrame() const { return stats_; }

 private:
  GlRenderer(QuadShader quad, FillShader fill, GlVertexArray vao, GlBuffer vbo, GlBuffer ibo, int maxTexture,
             Batcher::Split split);

  void drawBatch(const Batch& batch);
  void upload(const Batch& batch);
  void use(GLuint program);

  QuadShader quad_;
  FillShader fill_;
  GlVertexArray vao_;
  GlBuffer vbo_, ibo_;
  std::size_t vboQuads_ = 0, iboQuads_ = 0;  // what the buffers can hold
  AtlasTexture atlas_;
  GlyphCache cache_;
  Batcher batcher_;

  // Per frame.
  Size size_;
  GLuint program_ = 0;  // the one in use
  bool encodeSrgb_ = false;  // the target stores linear values as they are
  std::vector<std::uint32_t> indices_;
  FrameStats stats_;
};

}  // namespace ui::gpu
