/*
 * Keeps the GL texture in step with the glyph cache: a size change reallocates the texture and
 * sends the whole image, otherwise only the changed rectangles go, and the change list is emptied
 * afterwards so the next sync sends only newer changes.
 */
#include "gpu/gl/atlas_texture.h"

namespace ui::gpu {

void AtlasTexture::sync(GlyphCache& cache) {
  const Size size = cache.size();
  const bool grown = size != size_;
  if (!grown && cache.changes().empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // Rows are single bytes and can have any width, so no row padding may be assumed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (grown) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.w, size.h, 0, GL_RED, GL_UNSIGNED_BYTE, cache.texels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    size_ = size;
  } else {
    // Rows of a sub-rectangle are read with the full image's stride and reset to 0 after the loop;
    // for width 256 and a rectangle at (10, 3), origin is texel 3 * 256 + 10 = 778.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, size.w);
    for (const Rect& r : cache.changes()) {
      const std::uint8_t* origin = cache.texels().data() + std::size_t(r.min.y) * std::size_t(size.w) + std::size_t(r.min.x);
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.min.x, r.min.y, r.width(), r.height(), GL_RED, GL_UNSIGNED_BYTE, origin);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  cache.takeChanges();
}

}  // namespace ui::gpu
