#pragma once
// Turns an operation list into batches (batch.h): offsets and clips applied, glyphs placed in the
// glyph cache, and every shape split so that shader work is spent only where coverage is
// fractional. Interiors that are fully covered become solid spans (opaque colours) or fill quads
// (translucent ones); edges, rounded corners and glyphs go through the coverage shader. A list
// that piles up many shapes has only its first few hundred pieces' worth split; the rest of its
// shapes go whole through the coverage shader, one quad each.
//
// Then what cannot show is dropped: the white the target starts with, and anything else, where a
// later opaque span paints over it; and a translucent interior over an opaque span is blended
// once, here, into a span of its own.
//
// Knows no graphics API; every back end draws what it makes.
#include <cstdint>
#include <vector>

#include "gpu/batch.h"
#include "gpu/glyph_cache.h"
#include "gpu/interior_bands.h"
#include "ui/ops.h"

namespace ui::gpu {

struct BatchStats {
  int coverageQuads = 0;
  int fillQuads = 0;
  int clearSpans = 0;
  int cacheResets = 0;  // times the glyph cache filled up and was emptied mid-list
};

class Batcher {
 public:
  enum class Split : std::uint8_t {
    Interiors,  // the fast path
    None,       // every shape whole through the coverage shader: the plain path, which the fast one
                // must match pixel for pixel
  };

  explicit Batcher(GlyphCache& cache, Split split = Split::Interiors) : cache_(cache), split_(split) {}

  // Starts on a list drawn at `size` pixels; the list must outlive the batches.
  void begin(const OpList& ops, Size size);
  // The next part of the list: all the rest, unless the glyph cache filled up, when it ends with
  // the last glyph that fitted. The back end draws it (uploading the cache's changes first) and
  // asks again while !done(); the next call empties the cache before it goes on.
  const Batch& next();
  bool done() const { return done_; }

  // Counts since begin().
  const BatchStats& stats() const { return stats_; }

 private:
  // What the enclosing scopes of an operation set: offset and clip, in absolute pixels.
  struct Scope {
    PointF offset;
    RectF clip;
    RectF roundedClip;
    float roundedRadius = 0;  // 0: no rounded clip
    RectF bounds;             // whole pixels that the clip can let through
  };

  void apply(const OffsetOp& op);
  void apply(const ClipRectOp& op);
  void apply(const ClipRRectOp& op);
  void apply(const PopOp& op);
  void apply(const FillRRectOp& op);
  void apply(const FillCircleOp& op);
  // False when the cache filled up before the run's end.
  bool apply(const GlyphRunOp& op);
  template <class NotDrawn>
  void apply(const NotDrawn&) {}

  // One quad or span of the part, in list order, before hidden ones are dropped.
  struct Piece {
    StepKind kind;
    Rect rect;
    QuadVertex vertex;  // its colour, and the coverage shader's inputs for coverage quads
  };

  void pushClip(RectF rect);
  void updateBounds();
  void fillRoundedRect(RectF rect, float radius, Color color);
  void coverageQuad(RectF quad, const LinearColor& color, const float shape[4], float kind, float radius);
  void fillQuad(Rect quad, const LinearColor& color);
  void clearSpan(Rect span, const LinearColor& color);
  void finish();
  void emit(const Piece& piece);

  GlyphCache& cache_;
  Split split_;
  InteriorBands bands_;

  const OpList* ops_ = nullptr;
  Size size_;
  Scope scope_;
  std::vector<Scope> saved_;
  std::size_t nextOp_ = 0;     // where the next part starts
  std::size_t nextGlyph_ = 0;  // within the glyph run at nextOp_
  bool done_ = true;
  bool cacheFull_ = false;   // the part ended early: empty the cache before the next
  bool cacheFresh_ = false;  // emptied, and nothing placed in it since
  bool firstPart_ = false;   // the part that starts on an empty target
  std::vector<Piece> pieces_;
  std::size_t shapeStart_ = 0;    // the first piece of the shape being split
  std::size_t splitPieces_ = 0;   // pieces made by splitting shapes since begin()
  std::vector<Piece> kept_;       // in reverse order while hidden pieces are dropped
  std::vector<Rect> occluders_;   // opaque spans later in the list
  std::vector<Rect> fragments_, cut_;
  Batch batch_;
  BatchStats stats_;
};

}  // namespace ui::gpu
