#pragma once
// One corner of a drawn quad. Every quad is either a rounded rectangle (discs are rounded
// rectangles whose radius is half their size) or a glyph from the atlas; the fragment shader
// turns it into anti-aliased coverage and applies the clip the quad was recorded under.
#include <cstddef>

namespace ui::gpu {

struct QuadVertex {
  float x = 0, y = 0;           // pixels, y down
  float color[4] = {};          // linear light, premultiplied
  float shape[4] = {};          // rounded rectangle: its rect; glyph: atlas texel minus pixel position
  float params[4] = {};         // kind (0 rounded rectangle, 1 glyph), its radius, rounded clip radius
  float clip[4] = {};           // rectangular clip
  float roundedClip[4] = {};    // rounded clip's rect; radius in params[2]
};

static_assert(sizeof(QuadVertex) == 22 * sizeof(float), "the attribute layout assumes packed floats");

inline constexpr float kGlyphKind = 1.0f;

}  // namespace ui::gpu
