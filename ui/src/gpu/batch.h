#pragma once
// What a back end draws for one part of an operation list, in order. The batcher (batcher.h) makes
// it; every back end runs its steps the same way, so all of them draw the same pixels.
#include <cstdint>
#include <vector>

#include "gpu/linear_color.h"
#include "gpu/quad_vertex.h"
#include "ui/geometry.h"

namespace ui::gpu {

// An opaque run of whole pixels of one colour: written as it is, without blending.
struct SolidSpan {
  Rect rect;  // pixels, y down
  LinearColor color;
};

enum class StepKind : std::uint8_t {
  Coverage,  // quads [first, first + count) through the coverage shader, blended
  Fill,      // quads [first, first + count) of their vertex colour alone, blended
  Clear,     // spans [first, first + count), written unblended
};

struct BatchStep {
  StepKind kind = StepKind::Coverage;
  std::uint32_t first = 0, count = 0;
};

// Blending is premultiplied: destination = source + destination × (1 − source alpha).
struct Batch {
  std::vector<QuadVertex> vertices;  // four per quad: top left, top right, bottom left, bottom right
  std::vector<SolidSpan> spans;
  std::vector<BatchStep> steps;

  std::size_t quads() const { return vertices.size() / 4; }
  void clear() {
    vertices.clear();
    spans.clear();
    steps.clear();
  }
};

}  // namespace ui::gpu
