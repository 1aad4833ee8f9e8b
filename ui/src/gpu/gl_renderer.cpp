/*
 * Draws an operation list into the bound OpenGL ES 3 framebuffer by visiting each operation once.
 * Scope operations (offset, clip, rounded clip, pop) push and restore a Scope, while fills and
 * glyph runs become quads appended to vertices_, each vertex carrying a copy of the current
 * scope's clips. flush() uploads those vertices, grows the shared index buffer when needed and
 * issues one indexed draw with premultiplied blending. A glyph the atlas cannot place forces a
 * flush and an atlas clear mid-frame, so quads already queued are drawn before their texels are
 * reused. create() needs a current context, and draw() resets all per-frame state before visiting.
 */
#include "gpu/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

namespace ui::gpu {
namespace {

// Stands for "no rounded clip": far outside any target, yet exact in single precision.
constexpr float kFar = 1.0e7f;
// Used as the rounded clip whenever roundedRadius is 0, both in the initial scope and in every
// vertex.
constexpr RectF kEverywhere{{-kFar, -kFar}, {kFar, kFar}};
// Glyph positions beyond this are dropped before they reach integer arithmetic.
constexpr double kMaxCoordinate = 1 << 24;

bool finite(float v) { return std::isfinite(v); }
bool finite(PointF p) { return finite(p.x) && finite(p.y); }
bool finite(RectF r) { return finite(r.min) && finite(r.max); }

RectF translated(RectF r, PointF by) {
  return {{r.min.x + by.x, r.min.y + by.y}, {r.max.x + by.x, r.max.y + by.y}};
}

// Disjoint inputs collapse to zero width or height instead of inverting, so empty() still sees
// them as empty; x ranges [0,5] and [8,10] give [8,8].
RectF intersection(RectF a, RectF b) {
  RectF r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
  r.max.x = std::max(r.max.x, r.min.x);
  r.max.y = std::max(r.max.y, r.min.y);
  return r;
}

// Rounds outward so a partly covered pixel is kept, e.g. [0.5, 3.2] becomes [0, 4]; the exact clip
// still travels in each vertex.
RectF outwardToPixels(RectF r) {
  return {{std::floor(r.min.x), std::floor(r.min.y)}, {std::ceil(r.max.x), std::ceil(r.max.y)}};
}

// Written as a negation so a NaN coordinate also counts as empty.
bool empty(RectF r) { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

std::string glErrorText(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%x", unsigned(e));
      return hex;
    }
  }
}

// The major version of an "OpenGL ES N.M ..." version string, 0 when it is not one.
int esMajorVersion(const char* version) {
  int major = 0, minor = 0;
  // Both numbers must parse: "OpenGL ES 3.2 ..." gives 3, while a string without the "OpenGL ES"
  // prefix gives 0 and fails the version check.
  if (std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major;
}

}  // namespace

// Fails without a current context, below ES 3, when the shader does not build, or when glGetError
// reports an error after setup.
Result<std::unique_ptr<GlRenderer>> GlRenderer::create() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return std::unexpected(Error{"gpu: no current OpenGL ES context"});
  if (esMajorVersion(version) < 3) {
    return std::unexpected(Error{std::string("gpu: OpenGL ES 3 is needed, the context offers ") + version});
  }
  auto shader = QuadShader::create();
  if (!shader) return std::unexpected(shader.error());

  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  // At least 64 texels a side, even when the size query reports nothing useful.
  GlyphAtlas atlas(std::max(maxTexture, 64));
  GlVertexArray vao = makeVertexArray();
  GlBuffer vbo = makeBuffer(), ibo = makeBuffer();

  // The element buffer binding and the attribute layout set by setAttributes are recorded in the
  // vertex array, so both buffers must be bound while it is bound.
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
  QuadShader::setAttributes();
  glBindVertexArray(0);

  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    return std::unexpected(Error{"gpu: setting up the renderer failed: " + glErrorText(e)});
  }
  return std::unique_ptr<GlRenderer>(
      new GlRenderer(std::move(*shader), std::move(atlas), std::move(vao), std::move(vbo), std::move(ibo)));
}

// maxGlyphSize_ is read from atlas_, which is declared and so initialised first; it is the atlas
// width, the largest pixel size apply(GlyphRunOp) accepts.
GlRenderer::GlRenderer(QuadShader shader, GlyphAtlas atlas, GlVertexArray vao, GlBuffer vbo, GlBuffer ibo)
    : shader_(std::move(shader)),
      atlas_(std::move(atlas)),
      vao_(std::move(vao)),
      vbo_(std::move(vbo)),
      ibo_(std::move(ibo)),
      maxGlyphSize_(atlas_.size().w) {}

Result<void> GlRenderer::draw(const OpList& ops, Size size) {
  stats_ = {};
  // stats_ is reset before this check, so a zero-sized frame reports all zeros and draws or clears
  // nothing.
  if (size.w <= 0 || size.h <= 0) return {};
  // Errors raised before this frame are not the renderer's to report.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", unsigned(status));
    return std::unexpected(Error{std::string("gpu: the target framebuffer is incomplete: ") + hex});
  }
  // Snapshot for the glyphUploads count, which covers only this frame's uploads.
  const std::uint64_t uploadsBefore = atlas_.uploads();

  glViewport(0, 0, size.w, size.h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  ops_ = &ops;
  size_ = size;
  scope_ = {};
  // The clip starts as the whole target, in absolute pixels.
  scope_.clip = {{0, 0}, {float(size.w), float(size.h)}};
  scope_.roundedClip = kEverywhere;
  // Makes bounds match the fresh clip before the first operation reads it.
  updateBounds();
  // Scopes left open by the previous list are dropped here.
  saved_.clear();
  vertices_.clear();

  // Operation kinds without their own apply overload reach the empty template and draw nothing.
  for (const Op& op : ops.ops()) std::visit([this](const auto& o) { apply(o); }, op);
  flush();
  // ops_ is valid only during draw(), since apply(GlyphRunOp) reads glyphs through it.
  ops_ = nullptr;

  stats_.glyphUploads = atlas_.uploads() - uploadsBefore;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    return std::unexpected(Error{"gpu: drawing the frame failed: " + glErrorText(e)});
  }
  return {};
}

void GlRenderer::apply(const OffsetOp& op) {
  // The scope is saved even for an ignored offset, so its PopOp still has a scope to close.
  saved_.push_back(scope_);
  // A nonsensical offset moves nothing rather than sending everything to infinity.
  if (finite(op.by)) scope_.offset = {scope_.offset.x + op.by.x, scope_.offset.y + op.by.y};
}

void GlRenderer::apply(const ClipRectOp& op) {
  saved_.push_back(scope_);
  pushClip(op.rect);
}

void GlRenderer::apply(const ClipRRectOp& op) {
  saved_.push_back(scope_);
  // A radius that is zero, negative or NaN falls back to a plain rectangle clip.
  if (!(op.radius > 0) || !finite(op.radius) || !finite(op.rect)) {
    pushClip(op.rect);
    return;
  }
  // One rounded clip lives in the shader; an outer one that is already there keeps clipping by
  // its bounds.
  if (scope_.roundedRadius > 0) scope_.clip = intersection(scope_.clip, scope_.roundedClip);
  // Stored in absolute pixels; it is not folded into clip, only into bounds by updateBounds().
  scope_.roundedClip = translated(op.rect, scope_.offset);
  scope_.roundedRadius = op.radius;
  updateBounds();
}

void GlRenderer::apply(const PopOp&) {
  // A pop without a scope to close is ignored.
  if (saved_.empty()) return;
  scope_ = saved_.back();
  saved_.pop_back();
}

void GlRenderer::pushClip(RectF rect) {
  // A clip that is not a number lets nothing through.
  scope_.clip = finite(rect) ? intersection(scope_.clip, translated(rect, scope_.offset)) : RectF{};
  updateBounds();
}

void GlRenderer::updateBounds() {
  RectF b = scope_.clip;
  if (scope_.roundedRadius > 0) b = intersection(b, scope_.roundedClip);
  scope_.bounds = outwardToPixels(b);
}

void GlRenderer::apply(const FillRRectOp& op) { emitRoundedRect(op.rect, op.radius, op.color); }

void GlRenderer::apply(const FillCircleOp& op) {
  // The square around the circle with a radius of half its side.
  RectF box{{op.center.x - op.radius, op.center.y - op.radius}, {op.center.x + op.radius, op.center.y + op.radius}};
  emitRoundedRect(box, op.radius, op.color);
}

void GlRenderer::emitRoundedRect(RectF rect, float radius, Color color) {
  // Transparent, non-finite or empty shapes emit nothing; a negative radius is drawn as 0.
  if (color.a == 0 || !finite(rect) || !finite(radius) || empty(rect)) return;
  RectF r = translated(rect, scope_.offset);
  // The shape rectangle in absolute pixels; kind 0 marks it as a filled rounded rectangle.
  float shape[4] = {r.min.x, r.min.y, r.max.x, r.max.y};
  emitQuad(outwardToPixels(r), premultipliedLinear(color), shape, 0.0f, std::max(radius, 0.0f));
}

void GlRenderer::apply(const GlyphRunOp& op) {
  if (!op.font || op.color.a == 0 || op.pixelSize <= 0 || op.pixelSize > maxGlyphSize_) return;
  const LinearColor color = premultipliedLinear(op.color);
  for (const GlyphPosition& g : ops_->glyphs(op)) {
    double pen = double(scope_.offset.x) + g.x64 / 64.0;
    double baseline = double(scope_.offset.y) + g.y;
    // Written as a negation so NaN positions are also skipped.
    if (!(std::abs(pen) < kMaxCoordinate && std::abs(baseline) < kMaxCoordinate)) continue;
    // Four pen positions per pixel: finer steps would not show, coarser ones would.
    double whole = std::floor(pen);
    // Example: pen 10.3 gives whole 10 and quarter 1 (subpixel64 16); pen 10.9 rounds 3.6 to 4,
    // which carries to whole 11, quarter 0.
    int quarter = int(std::lround((pen - whole) * 4));
    if (quarter == 4) {
      whole += 1;
      quarter = 0;
    }
    GlyphKey key{op.font, op.pixelSize, g.glyph, quarter * 16};
    std::optional<AtlasGlyph> found = atlas_.find(key);
    if (!found) {
      // The atlas is full: draw what uses it now, then start it afresh.
      flush();
      atlas_.clear();
      ++stats_.atlasFlushes;
      found = atlas_.find(key);
      // If even the emptied atlas cannot place it, the glyph is skipped.
      if (!found) continue;
    }
    const Rect& t = found->texels;
    if (t.width() <= 0 || t.height() <= 0) continue;
    // left and top are the bitmap's bearings: x0 moves right of the pen, y0 up from the baseline,
    // since y grows downward.
    float x0 = float(whole + found->left), y0 = float(baseline - found->top);
    RectF quad{{x0, y0}, {x0 + float(t.width()), y0 + float(t.height())}};
    // The offset from the quad's pixel position to its texel position; texel x 100 with x0 40
    // gives 60.
    float shape[4] = {float(t.min.x) - x0, float(t.min.y) - y0, 0, 0};
    emitQuad(quad, color, shape, kGlyphKind, 0.0f);
  }
}

void GlRenderer::emitQuad(RectF quad, const LinearColor& color, const float shape[4], float kind, float radius) {
  // Quads are cut to the whole-pixel bounds of the scope, so most clipped-out area never reaches
  // the GPU.
  RectF q = intersection(quad, scope_.bounds);
  if (empty(q)) return;
  QuadVertex v;
  v.color[0] = color.r;
  v.color[1] = color.g;
  v.color[2] = color.b;
  v.color[3] = color.a;
  std::copy(shape, shape + 4, v.shape);
  v.params[0] = kind;
  v.params[1] = radius;
  v.params[2] = scope_.roundedRadius;
  const RectF& c = scope_.clip;
  const RectF& rc = scope_.roundedRadius > 0 ? scope_.roundedClip : kEverywhere;
  float clip[4] = {c.min.x, c.min.y, c.max.x, c.max.y};
  float roundedClip[4] = {rc.min.x, rc.min.y, rc.max.x, rc.max.y};
  std::copy(clip, clip + 4, v.clip);
  std::copy(roundedClip, roundedClip + 4, v.roundedClip);
  // Corner order min, top-right, bottom-left, max matches the two triangles b,b+1,b+2 and
  // b+2,b+1,b+3 built in flush().
  const PointF corners[4] = {q.min, {q.max.x, q.min.y}, {q.min.x, q.max.y}, q.max};
  for (const PointF& p : corners) {
    v.x = p.x;
    v.y = p.y;
    vertices_.push_back(v);
  }
  ++stats_.quads;
}

void GlRenderer::flush() {
  const std::size_t quads = vertices_.size() / 4;
  if (quads == 0) return;

  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  // Room to spare, so a frame slightly busier than the last does not need a bigger buffer.
  if (quads > vboQuads_) vboQuads_ = std::max(quads + quads / 2, std::size_t(256));
  // Respecified every time, so the driver can hand out fresh storage instead of waiting for the
  // GPU to finish with the last frame's vertices.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboQuads_ * 4 * sizeof(QuadVertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(QuadVertex)), vertices_.data());
  // The index pattern depends only on the quad count, so it is rebuilt only when it covers fewer
  // quads than needed, and then sized to match vboQuads_.
  if (quads > iboQuads_) {
    iboQuads_ = vboQuads_;
    indices_.clear();
    indices_.reserve(iboQuads_ * 6);
    for (std::uint32_t i = 0; i < iboQuads_; ++i) {
      const std::uint32_t b = i * 4;
      for (std::uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) indices_.push_back(k);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  }

  glEnable(GL_BLEND);
  // Source colours are premultiplied, so the source factor is one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(shader_.program.get());
  glUniform2f(shader_.viewport, float(size_.w), float(size_.h));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.texture());
  glUniform1i(shader_.atlas, 0);
  glUniform2f(shader_.atlasSize, float(atlas_.size().w), float(atlas_.size().h));
  glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  // Emptied so quads queued after a mid-frame flush start again at vertex 0.
  vertices_.clear();
}

}  // namespace ui::gpu
