#include "gpu/batcher.h"

#include <algorithm>
#include <cmath>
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
      if (!apply(*run)) return batch_;
      nextGlyph_ = 0;
      continue;
    }
    std::visit([this](const auto& o) { apply(o); }, ops[nextOp_]);
  }
  done_ = true;
  return batch_;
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
  if (split_ == Split::None) {
    coverageQuad(quad, linear, shape, 0.0f, radius);
    return;
  }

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

void Batcher::step(StepKind kind, std::uint32_t first) {
  if (!batch_.steps.empty()) {
    BatchStep& last = batch_.steps.back();
    if (last.kind == kind && last.first + last.count == first) {
      ++last.count;
      return;
    }
  }
  batch_.steps.push_back({kind, first, 1});
}

void Batcher::pushVertices(RectF q, const QuadVertex& v) {
  QuadVertex corner = v;
  for (const PointF& p : {q.min, PointF{q.max.x, q.min.y}, PointF{q.min.x, q.max.y}, q.max}) {
    corner.x = p.x;
    corner.y = p.y;
    batch_.vertices.push_back(corner);
  }
}

void Batcher::coverageQuad(RectF quad, const LinearColor& color, const float shape[4], float kind, float radius) {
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
  const float clip[4] = {c.min.x, c.min.y, c.max.x, c.max.y};
  const float roundedClip[4] = {rc.min.x, rc.min.y, rc.max.x, rc.max.y};
  std::copy(clip, clip + 4, v.clip);
  std::copy(roundedClip, roundedClip + 4, v.roundedClip);
  step(StepKind::Coverage, std::uint32_t(batch_.quads()));
  pushVertices(q, v);
  ++stats_.coverageQuads;
}

void Batcher::fillQuad(Rect quad, const LinearColor& color) {
  QuadVertex v;
  v.color[0] = color.r;
  v.color[1] = color.g;
  v.color[2] = color.b;
  v.color[3] = color.a;
  step(StepKind::Fill, std::uint32_t(batch_.quads()));
  pushVertices(toF(quad), v);
  ++stats_.fillQuads;
}

void Batcher::clearSpan(Rect span, const LinearColor& color) {
  step(StepKind::Clear, std::uint32_t(batch_.spans.size()));
  batch_.spans.push_back({span, color});
  ++stats_.clearSpans;
}

}  // namespace ui::gpu
