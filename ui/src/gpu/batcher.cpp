#include "gpu/batcher.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace ui::gpu {
namespace {

// Stands for "no rounded clip": far outside any target, yet exact in single precision.
constexpr float kFar = 1.0e7f;
constexpr RectF kEverywhere{{-kFar, -kFar}, {kFar, kFar}};
// Glyph positions beyond this are dropped before they reach integer arithmetic.
constexpr double kMaxCoordinate = 1 << 24;

bool finite(float v) { return std::isfinite(v); }
bool finite(PointF p) { return finite(p.x) && finite(p.y); }
bool finite(RectF r) { return finite(r.min) && finite(r.max); }

RectF translated(RectF r, PointF by) {
  return {{r.min.x + by.x, r.min.y + by.y}, {r.max.x + by.x, r.max.y + by.y}};
}

RectF intersection(RectF a, RectF b) {
  RectF r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
  r.max.x = std::max(r.max.x, r.min.x);
  r.max.y = std::max(r.max.y, r.min.y);
  return r;
}

RectF outwardToPixels(RectF r) {
  return {{std::floor(r.min.x), std::floor(r.min.y)}, {std::ceil(r.max.x), std::ceil(r.max.y)}};
}

bool empty(RectF r) { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

RectF toF(Rect r) { return {{float(r.min.x), float(r.min.y)}, {float(r.max.x), float(r.max.y)}}; }

bool overlaps(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool contains(const Rect& outer, const Rect& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

// What of `s` lies outside `o`: up to four rectangles.
void subtract(const Rect& s, const Rect& o, std::vector<Rect>& out) {
  if (!overlaps(s, o)) {
    out.push_back(s);
    return;
  }
  if (s.min.y < o.min.y) out.push_back({s.min, {s.max.x, o.min.y}});
  if (o.max.y < s.max.y) out.push_back({{s.min.x, o.max.y}, s.max});
  const int top = std::max(s.min.y, o.min.y), bottom = std::min(s.max.y, o.max.y);
  if (s.min.x < o.min.x) out.push_back({{s.min.x, top}, {o.min.x, bottom}});
  if (o.max.x < s.max.x) out.push_back({{o.max.x, top}, {s.max.x, bottom}});
}

// Bounds on the work spent looking for what is hidden; beyond them things are simply drawn.
constexpr std::size_t kMaxOccluders = 32;
constexpr std::size_t kMaxFragments = 64;
constexpr std::size_t kBlendLookBack = 64;
// Splitting turns one shape into up to three pieces per band, where the plain path draws one
// quad. Past this many pieces of split shapes in a list, the rest are drawn whole: a pile of
// overlapping shapes (the press inks of a burst of clicks) would otherwise cost memory in
// proportion to shapes times bands, here, in the vertex buffer and in the driver's binning, and
// the peak stays allocated once the burst is over. The bound is checked before each shape, so
// the first shape is always split in full, however large the window.
constexpr std::size_t kMaxSplitPieces = 256;

}  // namespace

void Batcher::begin(const OpList& ops, Size size) {
  ops_ = &ops;
  size_ = size;
  scope_ = {};
  scope_.clip = {{0, 0}, {float(size.w), float(size.h)}};
  scope_.roundedClip = kEverywhere;
  updateBounds();
  saved_.clear();
  nextOp_ = 0;
  nextGlyph_ = 0;
  cacheFull_ = false;
  cacheFresh_ = false;
  done_ = size.w <= 0 || size.h <= 0;
  stats_ = {};
  pieces_.clear();
  splitPieces_ = 0;
  firstPart_ = true;
  // The target starts opaque white.
  if (!done_) clearSpan({{0, 0}, {size.w, size.h}}, {1, 1, 1, 1});
}

const Batch& Batcher::next() {
  batch_.clear();
  if (done_) return batch_;
  if (cacheFull_) {
    // What used the cache is drawn by now.
    cache_.clear();
    ++stats_.cacheResets;
    cacheFull_ = false;
    cacheFresh_ = true;
  }
  const std::span<const Op> ops = ops_->ops();
  for (; nextOp_ < ops.size(); ++nextOp_) {
    if (const auto* run = std::get_if<GlyphRunOp>(&ops[nextOp_])) {
      if (!apply(*run)) {
        finish();
        return batch_;
      }
      nextGlyph_ = 0;
      continue;
    }
    std::visit([this](const auto& o) { apply(o); }, ops[nextOp_]);
  }
  done_ = true;
  finish();
  return batch_;
}

void Batcher::finish() {
  if (split_ == Split::None) {
    for (const Piece& p : pieces_) emit(p);
    pieces_.clear();
    return;
  }
  // From the last piece back: whatever lies wholly under a later opaque span is dropped, and the
  // parts of a span that later spans paint over are cut away.
  kept_.clear();
  occluders_.clear();
  for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) {
    bool hidden = false;
    for (const Rect& o : occluders_) hidden = hidden || contains(o, p->rect);
    if (hidden) continue;
    if (p->kind != StepKind::Clear) {
      kept_.push_back(*p);
      continue;
    }
    fragments_.assign(1, p->rect);
    for (const Rect& o : occluders_) {
      if (fragments_.size() > kMaxFragments) break;
      cut_.clear();
      for (const Rect& f : fragments_) subtract(f, o, cut_);
      fragments_.swap(cut_);
    }
    for (const Rect& f : fragments_) {
      Piece part = *p;
      part.rect = f;
      kept_.push_back(part);
    }
    if (occluders_.size() < kMaxOccluders) occluders_.push_back(p->rect);
  }
  std::reverse(kept_.begin(), kept_.end());

  // A whole-target clear costs far less than a span of the same colour, so the largest span
  // that nothing before it overlaps becomes the colour the target starts with; what showed
  // white around it is still drawn, as spans of its own.
  std::optional<std::size_t> base;
  if (firstPart_) {
    const long long least = (long long)size_.w * size_.h / 4;
    long long largest = 0;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      const Piece& p = kept_[i];
      const long long area = (long long)p.rect.width() * p.rect.height();
      if (p.kind != StepKind::Clear || area < least || area <= largest) continue;
      bool under = false;
      for (std::size_t j = 0; j < i && !under; ++j) under = overlaps(kept_[j].rect, p.rect);
      if (under) continue;
      base = i;
      largest = area;
    }
  }
  if (base) {
    Piece whole = kept_[*base];
    whole.rect = {{0, 0}, {size_.w, size_.h}};
    emit(whole);
  }
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (i != base) emit(kept_[i]);
  }
  pieces_.clear();
  firstPart_ = false;
}

void Batcher::emit(const Piece& p) {
  std::uint32_t index = 0;
  if (p.kind == StepKind::Clear) {
    index = std::uint32_t(batch_.spans.size());
    batch_.spans.push_back({p.rect, {p.vertex.color[0], p.vertex.color[1], p.vertex.color[2], p.vertex.color[3]}});
    ++stats_.clearSpans;
  } else {
    index = std::uint32_t(batch_.quads());
    QuadVertex corner = p.vertex;
    const RectF q = toF(p.rect);
    for (const PointF& c : {q.min, PointF{q.max.x, q.min.y}, PointF{q.min.x, q.max.y}, q.max}) {
      corner.x = c.x;
      corner.y = c.y;
      batch_.vertices.push_back(corner);
    }
    ++(p.kind == StepKind::Coverage ? stats_.coverageQuads : stats_.fillQuads);
  }
  if (!batch_.steps.empty()) {
    BatchStep& last = batch_.steps.back();
    if (last.kind == p.kind && last.first + last.count == index) {
      ++last.count;
      return;
    }
  }
  batch_.steps.push_back({p.kind, index, 1});
}

void Batcher::apply(const OffsetOp& op) {
  saved_.push_back(scope_);
  // A nonsensical offset moves nothing rather than sending everything to infinity.
  if (finite(op.by)) scope_.offset = {scope_.offset.x + op.by.x, scope_.offset.y + op.by.y};
}

void Batcher::apply(const ClipRectOp& op) {
  saved_.push_back(scope_);
  pushClip(op.rect);
}

void Batcher::apply(const ClipRRectOp& op) {
  saved_.push_back(scope_);
  if (!(op.radius > 0) || !finite(op.radius) || !finite(op.rect)) {
    pushClip(op.rect);
    return;
  }
  // One rounded clip lives in the shader; an outer one that is already there keeps clipping by
  // its bounds.
  if (scope_.roundedRadius > 0) scope_.clip = intersection(scope_.clip, scope_.roundedClip);
  scope_.roundedClip = translated(op.rect, scope_.offset);
  scope_.roundedRadius = op.radius;
  updateBounds();
}

void Batcher::apply(const PopOp&) {
  // A pop without a scope to close is ignored.
  if (saved_.empty()) return;
  scope_ = saved_.back();
  saved_.pop_back();
}

void Batcher::pushClip(RectF rect) {
  // A clip that is not a number lets nothing through.
  scope_.clip = finite(rect) ? intersection(scope_.clip, translated(rect, scope_.offset)) : RectF{};
  updateBounds();
}

void Batcher::updateBounds() {
  RectF b = scope_.clip;
  if (scope_.roundedRadius > 0) b = intersection(b, scope_.roundedClip);
  scope_.bounds = outwardToPixels(b);
}

void Batcher::apply(const FillRRectOp& op) { fillRoundedRect(op.rect, op.radius, op.color); }

void Batcher::apply(const FillCircleOp& op) {
  RectF box{{op.center.x - op.radius, op.center.y - op.radius}, {op.center.x + op.radius, op.center.y + op.radius}};
  fillRoundedRect(box, op.radius, op.color);
}

void Batcher::fillRoundedRect(RectF rect, float radius, Color color) {
  if (color.a == 0 || !finite(rect) || !finite(radius) || empty(rect)) return;
  const RectF r = translated(rect, scope_.offset);
  const float shape[4] = {r.min.x, r.min.y, r.max.x, r.max.y};
  const LinearColor linear = premultipliedLinear(color);
  radius = std::max(radius, 0.0f);
  // Whole pixels, since both the shape's outward box and the clip's bounds are.
  const RectF quad = intersection(outwardToPixels(r), scope_.bounds);
  if (empty(quad)) return;
  if (split_ == Split::None || splitPieces_ >= kMaxSplitPieces) {
    coverageQuad(quad, linear, shape, 0.0f, radius);
    return;
  }
  shapeStart_ = pieces_.size();

  const Rect box{{int(quad.min.x), int(quad.min.y)}, {int(quad.max.x), int(quad.max.y)}};
  RoundedRect shapes[3] = {{r, radius}, {scope_.clip, 0}, {scope_.roundedClip, scope_.roundedRadius}};
  const auto bands = bands_.cut(box, std::span(shapes, scope_.roundedRadius > 0 ? 3 : 2));
  // The pieces of one shape do not overlap, so the covered runs may all go first and the edges
  // after them: two steps per shape, however many bands.
  const bool opaque = color.a == 255;
  for (const InteriorBand& b : bands) {
    if (b.solidRight <= b.solidLeft) continue;
    const Rect run{{b.solidLeft, b.top}, {b.solidRight, b.bottom}};
    if (opaque) clearSpan(run, linear);
    else fillQuad(run, linear);
  }
  for (const InteriorBand& b : bands) {
    if (b.solidRight <= b.solidLeft) {
      coverageQuad(toF({{box.min.x, b.top}, {box.max.x, b.bottom}}), linear, shape, 0.0f, radius);
      continue;
    }
    if (b.solidLeft > box.min.x) coverageQuad(toF({{box.min.x, b.top}, {b.solidLeft, b.bottom}}), linear, shape, 0.0f, radius);
    if (b.solidRight < box.max.x) coverageQuad(toF({{b.solidRight, b.top}, {box.max.x, b.bottom}}), linear, shape, 0.0f, radius);
  }
  splitPieces_ += pieces_.size() - shapeStart_;
}

bool Batcher::apply(const GlyphRunOp& op) {
  if (!op.font || op.color.a == 0 || op.pixelSize <= 0 || op.pixelSize > cache_.size().w) return true;
  const LinearColor color = premultipliedLinear(op.color);
  const std::span<const GlyphPosition> glyphs = ops_->glyphs(op);
  for (std::size_t i = nextGlyph_; i < glyphs.size(); ++i) {
    const GlyphPosition& g = glyphs[i];
    double pen = double(scope_.offset.x) + g.x64 / 64.0;
    double baseline = double(scope_.offset.y) + g.y;
    if (!(std::abs(pen) < kMaxCoordinate && std::abs(baseline) < kMaxCoordinate)) continue;
    // Four pen positions per pixel: finer steps would not show, coarser ones would.
    double whole = std::floor(pen);
    int quarter = int(std::lround((pen - whole) * 4));
    if (quarter == 4) {
      whole += 1;
      quarter = 0;
    }
    std::optional<AtlasGlyph> found = cache_.find({op.font, op.pixelSize, g.glyph, quarter * 16});
    if (!found) {
      // A glyph that does not fit even an empty cache is dropped rather than ending every part.
      if (cacheFresh_) continue;
      nextGlyph_ = i;
      cacheFull_ = true;
      return false;
    }
    cacheFresh_ = false;
    const Rect& t = found->texels;
    if (t.width() <= 0 || t.height() <= 0) continue;
    float x0 = float(whole + found->left), y0 = float(baseline - found->top);
    RectF quad{{x0, y0}, {x0 + float(t.width()), y0 + float(t.height())}};
    float shape[4] = {float(t.min.x) - x0, float(t.min.y) - y0, 0, 0};
    coverageQuad(quad, color, shape, kGlyphKind, 0.0f);
  }
  return true;
}

void Batcher::coverageQuad(RectF quad, const LinearColor& color, const float shape[4], float kind, float radius) {
  RectF q = intersection(quad, scope_.bounds);
  if (empty(q)) return;
  Piece p{StepKind::Coverage, {{int(q.min.x), int(q.min.y)}, {int(q.max.x), int(q.max.y)}}, {}};
  QuadVertex& v = p.vertex;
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
  const float clip[4] = {c.min.x, c.min.y, c.max.x, c.max.y};
  const float roundedClip[4] = {rc.min.x, rc.min.y, rc.max.x, rc.max.y};
  std::copy(clip, clip + 4, v.clip);
  std::copy(roundedClip, roundedClip + 4, v.roundedClip);
  pieces_.push_back(p);
}

void Batcher::fillQuad(Rect quad, const LinearColor& color) {
  // Over an opaque span, with nothing drawn between them there, the blend gives one opaque
  // colour: blend it once here and write it as a span.
  // The shape's own pieces do not overlap each other: the search starts before them.
  const std::size_t end = shapeStart_, lookBack = std::min(end, kBlendLookBack);
  for (std::size_t i = end; i > end - lookBack; --i) {
    const Piece& below = pieces_[i - 1];
    if (!overlaps(below.rect, quad)) continue;
    if (below.kind == StepKind::Clear && contains(below.rect, quad)) {
      const float* b = below.vertex.color;
      const float keep = 1 - color.a;
      clearSpan(quad, {color.r + b[0] * keep, color.g + b[1] * keep, color.b + b[2] * keep, 1});
      return;
    }
    break;
  }
  Piece p{StepKind::Fill, quad, {}};
  p.vertex.color[0] = color.r;
  p.vertex.color[1] = color.g;
  p.vertex.color[2] = color.b;
  p.vertex.color[3] = color.a;
  pieces_.push_back(p);
}

void Batcher::clearSpan(Rect span, const LinearColor& color) {
  Piece p{StepKind::Clear, span, {}};
  p.vertex.color[0] = color.r;
  p.vertex.color[1] = color.g;
  p.vertex.color[2] = color.b;
  p.vertex.color[3] = color.a;
  pieces_.push_back(p);
}

}  // namespace ui::gpu
