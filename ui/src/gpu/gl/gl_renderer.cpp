/*
 * create() loads the API, insists on an ES 3 context, builds both programs and one vertex array
 * with its vertex and index buffers. draw() then, per frame, discards stale errors, checks the
 * target, decides whether colours must be encoded to sRGB here, resets fixed state and pulls
 * batches from the batcher, syncing the atlas before each and drawing it. use() switches programs
 * only on change and sets their uniforms then; upload() grows the buffers as batches need.
 * Statistics come from the batcher and the cache.
 */
#include "gpu/gl/gl_renderer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gpu/gl/es_version.h"

namespace ui::gpu {
namespace {

// Names the standard GL error codes; any other value is printed in hex.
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

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(Batcher::Split split) {
  // Every wrapper dereferences the loaded API, so no GL call may come before this check.
  if (const auto& api = loadApi(); !api) return std::unexpected(api.error());
  // A null version string is taken to mean no context is current.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return std::unexpected(Error{"gpu: no current OpenGL ES context"});
  // "OpenGL ES 3.2 ..." gives 3; a string not in that form gives 0 and is refused.
  if (esMajorVersion(version) < 3) {
    return std::unexpected(Error{std::string("gpu: OpenGL ES 3 is needed, the context offers ") + version});
  }
  auto quad = QuadShader::create();
  if (!quad) return std::unexpected(quad.error());
  auto fill = FillShader::create();
  if (!fill) return std::unexpected(fill.error());

  GLint maxTexture = 0;
  // The texture size limit bounds the glyph cache, with 64 as the floor below.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  GlVertexArray vao = makeVertexArray();
  GlBuffer vbo = makeBuffer(), ibo = makeBuffer();

  // The element buffer binding and the attribute pointers are recorded in the vertex array while
  // it is bound; unbinding it afterwards keeps later binds from altering it.
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
  QuadShader::setAttributes();
  glBindVertexArray(0);

  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(*quad), std::move(*fill), std::move(vao),
                                                      std::move(vbo), std::move(ibo), std::max(maxTexture, 64), split));
  // One error check after all setup covers every call above; on failure the renderer is dropped
  // and deletes its objects while the context is still current.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    return std::unexpected(Error{"gpu: setting up the renderer failed: " + glErrorText(e)});
  }
  return renderer;
}

GlRenderer::GlRenderer(QuadShader quad, FillShader fill, GlVertexArray vao, GlBuffer vbo, GlBuffer ibo,
                       int maxTexture, Batcher::Split split)
    : quad_(std::move(quad)),
      fill_(std::move(fill)),
      vao_(std::move(vao)),
      vbo_(std::move(vbo)),
      ibo_(std::move(ibo)),
      cache_(maxTexture),
      batcher_(cache_, split) {
  // Brings the texture in step with the cache before any frame is drawn.
  atlas_.sync(cache_);
}

Result<void> GlRenderer::draw(const OpList& ops, Size size) {
  // Reset first, so an empty target still reports a frame of zeros.
  stats_ = {};
  if (size.w <= 0 || size.h <= 0) return {};
  // Errors raised before this frame are not the renderer's to report.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", unsigned(status));
    return std::unexpected(Error{std::string("gpu: the target framebuffer is incomplete: ") + hex});
  }
  // The glyphs packed during this frame are the difference at the end.
  const std::uint64_t packedBefore = cache_.packed();

  // A window surface without sRGB stores what it is given: the colours are encoded here then.
  GLint framebuffer = 0, encoding = GL_SRGB;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  // The default framebuffer (binding 0) names its colour buffer GL_BACK, an object uses attachment
  // 0; encoding starts as GL_SRGB so nothing is encoded if the query writes nothing.
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK,
                                        GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  encodeSrgb_ = encoding != GL_SRGB;

  glViewport(0, 0, size.w, size.h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  size_ = size;
  // Forgetting the program forces the first use() to set the uniforms again, since the size and
  // the encoding can differ from the last frame.
  program_ = 0;
  batcher_.begin(ops, size);
  while (!batcher_.done()) {
    const Batch& batch = batcher_.next();
    // Synced per batch because making a batch can pack new glyphs into the cache.
    atlas_.sync(cache_);
    drawBatch(batch);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);

  const BatchStats& b = batcher_.stats();
  stats_.quads = b.coverageQuads;
  stats_.fillQuads = b.fillQuads;
  stats_.clears = b.clearSpans;
  stats_.atlasFlushes = b.cacheResets;
  stats_.glyphUploads = cache_.packed() - packedBefore;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    return std::unexpected(Error{"gpu: drawing the frame failed: " + glErrorText(e)});
  }
  return {};
}

void GlRenderer::use(GLuint program) {
  // Uniforms are kept by each program, so they are only set when switching; draw() resets program_
  // to make each frame switch at least once.
  if (program_ == program) return;
  program_ = program;
  glUseProgram(program);
  if (program == quad_.program.get()) {
    glUniform2f(quad_.viewport, float(size_.w), float(size_.h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniform1i(quad_.atlas, 0);
    glUniform2f(quad_.atlasSize, float(cache_.size().w), float(cache_.size().h));
    glUniform1i(quad_.encodeSrgb, encodeSrgb_);
  } else {
    glUniform2f(fill_.viewport, float(size_.w), float(size_.h));
    glUniform1i(fill_.encodeSrgb, encodeSrgb_);
  }
}

void GlRenderer::upload(const Batch& batch) {
  // The vertex array is bound even when there are no quads, as later draws rely on it.
  const std::size_t quads = batch.quads();
  glBindVertexArray(vao_.get());
  if (quads == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  // Room to spare, so a frame slightly busier than the last does not need a bigger buffer.
  if (quads > vboQuads_) vboQuads_ = std::max(quads + quads / 2, std::size_t(256));
  // Respecified every time, so the driver can hand out fresh storage instead of waiting for the
  // GPU to finish with the last frame's vertices.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboQuads_ * 4 * sizeof(QuadVertex)), nullptr, GL_STREAM_DRAW);
  // Only this batch's vertices are written, the rest of the storage is left undefined.
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(batch.vertices.size() * sizeof(QuadVertex)), batch.vertices.data());
  // The index pattern is the same for every batch, so it is rebuilt only when it grows, to the
  // vertex buffer's capacity; quad 2 gets vertices 8, 9, 10 and 10, 9, 11, two triangles sharing
  // one edge.
  if (quads > iboQuads_) {
    iboQuads_ = vboQuads_;
    indices_.clear();
    indices_.reserve(iboQuads_ * 6);
    for (std::uint32_t i = 0; i < iboQuads_; ++i) {
      const std::uint32_t b = i * 4;
      for (std::uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) indices_.push_back(k);
    }
    // The vertex array bound in upload() records this element buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  }
}

void GlRenderer::drawBatch(const Batch& batch) {
  if (batch.steps.empty()) return;
  upload(batch);
  for (const BatchStep& step : batch.steps) {
    if (step.kind == StepKind::Clear) {
      // Clear steps index the batch's spans, not quads.
      for (std::uint32_t i = step.first; i < step.first + step.count; ++i) {
        const SolidSpan& s = batch.spans[i];
        // A span covering the whole target clears without the scissor.
        const bool whole = s.rect == Rect{{0, 0}, {size_.w, size_.h}};
        if (whole) {
          glDisable(GL_SCISSOR_TEST);
        } else {
          // With a target 600 high, a span from y 100 to 150 becomes a scissor at y 450, 50 high.
          glEnable(GL_SCISSOR_TEST);
          // GL counts rows from the bottom.
          glScissor(s.rect.min.x, size_.h - s.rect.max.y, s.rect.width(), s.rect.height());
        }
        // glClear bypasses the shaders, so the encoding they would do is done here; alpha stays as
        // it is.
        if (encodeSrgb_) {
          glClearColor(linearToSrgb(s.color.r), linearToSrgb(s.color.g), linearToSrgb(s.color.b), s.color.a);
        } else {
          glClearColor(s.color.r, s.color.g, s.color.b, s.color.a);
        }
        glClear(GL_COLOR_BUFFER_BIT);
      }
      // Left off so that later quad draws are not clipped by the last span.
      glDisable(GL_SCISSOR_TEST);
      continue;
    }
    use(step.kind == StepKind::Coverage ? quad_.program.get() : fill_.program.get());
    glEnable(GL_BLEND);
    // The colour written is already scaled by its coverage, so source is taken at one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The offset is in bytes: a step starting at quad 10 begins at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, GLsizei(step.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(step.first) * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
}

}  // namespace ui::gpu
