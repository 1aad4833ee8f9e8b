#pragma once
// The glyph cache's coverage image as an OpenGL ES texture: sync() uploads what changed since the
// last sync, or the whole image after it grew.
#include "gpu/gl/gl_object.h"
#include "gpu/glyph_cache.h"

namespace ui::gpu {

class AtlasTexture {
 public:
  // Needs the current context.
  AtlasTexture() : texture_(makeTexture()) {}

  void sync(GlyphCache& cache);
  GLuint texture() const { return texture_.get(); }

 private:
  GlTexture texture_;
  Size size_;
};

}  // namespace ui::gpu
