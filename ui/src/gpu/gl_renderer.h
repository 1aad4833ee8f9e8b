#pragma once
// The OpenGL ES 3 renderer: walks the operation list once, turning every fill and glyph into a
// quad of one shared vertex buffer, and draws them in as few calls as the glyph atlas allows
// (one, unless the atlas has to be emptied mid-frame).
#include <cstdint>
#include <memory>
#include <vector>

#include "gpu/gl_object.h"
#include "gpu/glyph_atlas.h"
#include "gpu/linear_color.h"
#include "gpu/quad_shader.h"
#include "gpu/quad_vertex.h"
#include "gpu/renderer.h"

namespace ui::gpu {

// What the last draw did, for tests and benchmarks.
struct FrameStats {
  std::uint64_t glyphUploads = 0;  // glyphs rasterised and sent to the atlas
  int quads = 0;
  int drawCalls = 0;
  int atlasFlushes = 0;
};

class GlRenderer final : public Renderer {
 public:
  static Result<std::unique_ptr<GlRenderer>> create();

  Result<void> draw(const OpList& ops, Size size) override;
  const FrameStats& lastFrame() const { return stats_; }

 private:
  // What the enclosing scopes of an operation set: offset and clip, in absolute pixels.
  struct Scope {
    PointF offset;
    RectF clip;
    RectF roundedClip;
    float roundedRadius = 0;  // 0: no rounded clip
    RectF bounds;             // whole pixels that the clip can let through
  };

  GlRenderer(QuadShader shader, GlyphAtlas atlas, GlVertexArray vao, GlBuffer vbo, GlBuffer ibo);

  void apply(const OffsetOp& op);
  void apply(const ClipRectOp& op);
  void apply(const ClipRRectOp& op);
  void apply(const PopOp& op);
  void apply(const FillRRectOp& op);
  void apply(const FillCircleOp& op);
  void apply(const GlyphRunOp& op);
  template <class NotDrawn>
  void apply(const NotDrawn&) {}

  void pushClip(RectF rect);
  void updateBounds();
  void emitRoundedRect(RectF rect, float radius, Color color);
  void emitQuad(RectF quad, const LinearColor& color, const float shape[4], float kind, float radius);
  void flush();

  QuadShader shader_;
  GlyphAtlas atlas_;
  GlVertexArray vao_;
  GlBuffer vbo_, ibo_;
  std::size_t vboQuads_ = 0, iboQuads_ = 0;  // what the buffers can hold
  int maxGlyphSize_ = 0;

  // Per frame; kept to reuse their storage.
  const OpList* ops_ = nullptr;
  Size size_;
  Scope scope_;
  std::vector<Scope> saved_;
  std::vector<QuadVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  FrameStats stats_;
};

}  // namespace ui::gpu
