#include "text/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "text/breaks.h"
#include "text/fixed.h"
#include "text/ink.h"
#include "text/per_thread.h"
#include "text/wrap.h"

namespace ui::text {
namespace {

struct Paragraph {
  std::uint32_t offset = 0, length = 0;         // bytes of the text
  std::uint32_t glyphBegin = 0, glyphEnd = 0;   // in Scratch::glyphs
};

struct Line {
  std::uint32_t paragraph = 0;
  std::uint32_t start = 0, end = 0;  // bytes of the text
  std::uint32_t glyphFirst = 0, glyphCount = 0;  // in Scratch::lineGlyphs
  Fixed width = 0, ascent = 0, descent = 0;
  Fixed x = 0;                       // left edge after alignment
  std::int64_t baseline = 0;
};

struct Run {
  const Font* font = nullptr;
  std::size_t first = 0, count = 0;
};

// Per-thread buffers reused by every layout, so that a steady frame allocates nothing here.
struct Scratch {
  std::vector<ShapedGlyph> glyphs;  // clusters made relative to the whole text
  std::vector<ShapedGlyph> lineGlyphs;  // the same, grouped by line, each line in shaper order
  std::vector<Paragraph> paragraphs;
  std::vector<Fixed> prefix;
  std::vector<std::uint32_t> opportunities, graphemes;
  std::vector<LineSpan> spans;
  std::vector<Line> lines;
  std::vector<GlyphPosition> positions;
  std::vector<Run> runs;
};

Scratch& scratch() {
  return perThread<Scratch>();
}

struct Metrics {
  Fixed ascent = 0, descent = 0;
};

Metrics metricsOf(const Font& f, int px) {
  return {scaleUp(f.ascent(), px, f.unitsPerEm()), scaleUp(f.descent(), px, f.unitsPerEm())};
}

// The glyphs of `line`, in the shaper's order.
std::span<const ShapedGlyph> glyphsOf(const Scratch& s, const Line& line) {
  return std::span(s.lineGlyphs).subspan(line.glyphFirst, line.glyphCount);
}

// Groups the glyphs of each paragraph by the line whose bytes hold their cluster, keeping the
// shaper's order within a line. Right-to-left runs come in visual order, so clusters need not
// rise through a paragraph; a counting sort over the lines serves any order in one pass.
// Glyphs past the last line kept (a line limit) are dropped.
void gatherLineGlyphs(Scratch& s) {
  s.lineGlyphs.clear();
  for (std::size_t first = 0; first < s.lines.size();) {
    std::size_t last = first;
    while (last < s.lines.size() && s.lines[last].paragraph == s.lines[first].paragraph) ++last;
    const Paragraph& para = s.paragraphs[s.lines[first].paragraph];
    const std::span<const ShapedGlyph> all(s.glyphs.data() + para.glyphBegin, para.glyphEnd - para.glyphBegin);
    const std::span<Line> lines(s.lines.data() + first, last - first);
    // The paragraph's lines are in byte order and do not overlap.
    auto lineOf = [&](std::uint32_t cluster) -> Line* {
      auto after = std::upper_bound(lines.begin(), lines.end(), cluster,
                                    [](std::uint32_t c, const Line& l) { return c < l.start; });
      if (after == lines.begin()) return nullptr;
      Line& line = *std::prev(after);
      return cluster < line.end ? &line : nullptr;
    };
    for (Line& line : lines) line.glyphCount = 0;
    for (const ShapedGlyph& g : all) {
      if (Line* line = lineOf(g.cluster)) ++line->glyphCount;
    }
    auto at = std::uint32_t(s.lineGlyphs.size());
    for (Line& line : lines) {
      line.glyphFirst = at;
      at += line.glyphCount;
      line.glyphCount = 0;
    }
    s.lineGlyphs.resize(at);
    for (const ShapedGlyph& g : all) {
      if (Line* line = lineOf(g.cluster)) s.lineGlyphs[line->glyphFirst + line->glyphCount++] = g;
    }
    first = last;
  }
}

// Shapes each paragraph and breaks it into lines.
void breakIntoLines(Scratch& s, const Params& p, int px, int maxWidth, std::string_view language) {
  std::string_view text = p.text;
  std::size_t pos = 0;
  for (;;) {
    std::size_t nl = text.find('\n', pos);
    std::string_view body = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);

    Paragraph para;
    para.offset = std::uint32_t(pos);
    para.length = std::uint32_t(body.size());
    para.glyphBegin = std::uint32_t(s.glyphs.size());
    s.prefix.assign(body.size() + 1, 0);
    if (!body.empty()) {
      for (const ShapedGlyph& g : p.shaper->shape(body, p.font, px)) {
        ShapedGlyph copy = g;
        copy.cluster = std::min<std::uint32_t>(g.cluster, para.length - 1);
        s.prefix[copy.cluster + 1] += g.advance64;
        copy.cluster += para.offset;
        s.glyphs.push_back(copy);
      }
      for (std::size_t i = 1; i < s.prefix.size(); ++i) s.prefix[i] += s.prefix[i - 1];
    }
    para.glyphEnd = std::uint32_t(s.glyphs.size());

    lineBreaks(body, language, s.opportunities);
    WrapInput in{s.prefix, s.opportunities, {}, maxWidth, p.wrapPolicy};
    s.graphemes.clear();
    if (needsGraphemes(in)) {
      graphemeBreaks(body, s.graphemes);
      in.graphemes = s.graphemes;
    }
    s.spans.clear();
    wrap(in, s.spans);

    const auto index = std::uint32_t(s.paragraphs.size());
    s.paragraphs.push_back(para);
    for (const LineSpan& span : s.spans) {
      Line line;
      line.paragraph = index;
      line.start = para.offset + span.start;
      line.end = para.offset + span.end;
      line.width = span.width;
      s.lines.push_back(line);
    }

    if (nl == std::string_view::npos) break;
    if (p.maxLines > 0 && s.lines.size() >= std::size_t(p.maxLines)) break;
    pos = nl + 1;
  }
  if (p.maxLines > 0 && s.lines.size() > std::size_t(p.maxLines)) s.lines.resize(std::size_t(p.maxLines));
}

Fixed alignedX(Alignment a, bool rightToLeft, Fixed alignWidth, Fixed lineWidth) {
  if (rightToLeft && a != Alignment::Middle) a = a == Alignment::Start ? Alignment::End : Alignment::Start;
  switch (a) {
    case Alignment::Start: return 0;
    case Alignment::End: return alignWidth - lineWidth;
    case Alignment::Middle: return centred(alignWidth, lineWidth);
  }
  return 0;
}

std::int32_t clamp32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
}

int clampSize(std::int64_t v, int lo, int hi) { return int(std::clamp<std::int64_t>(v, lo, hi)); }

// Gives each line the ascent and descent of the faces that draw it; an empty line takes the face
// that the request would choose for a space. Returns the widest line's width.
Fixed measureLines(Scratch& s, const Params& p, int px) {
  const Font* lastFont = nullptr;
  Metrics last;
  auto metrics = [&](const Font& f) {
    if (&f != lastFont) {
      lastFont = &f;
      last = metricsOf(f, px);
    }
    return last;
  };
  Fixed widest = 0;
  for (Line& line : s.lines) {
    bool any = false;
    for (const ShapedGlyph& g : glyphsOf(s, line)) {
      if (!g.font) continue;
      Metrics m = metrics(*g.font);
      line.ascent = any ? std::max(line.ascent, m.ascent) : m.ascent;
      line.descent = any ? std::max(line.descent, m.descent) : m.descent;
      any = true;
    }
    if (!any) {
      Metrics m = metrics(p.shaper->faceFor(U' ', p.font));
      line.ascent = m.ascent;
      line.descent = m.descent;
    }
    widest = std::max(widest, line.width);
  }
  return widest;
}

// How far painted outlines reach past their boxes, per side, in 1/64 px.
struct Overhang {
  Fixed left = 0, top = 0, right = 0, bottom = 0;
};

// Positions the glyphs whose boxes meet the area, grouped into one run per face and line.
Overhang placeGlyphs(Scratch& s, int px, Size area) {
  const Fixed areaW = Fixed(area.w) * kOne, areaH = Fixed(area.h) * kOne;
  Overhang over;
  s.positions.clear();
  s.runs.clear();
  for (const Line& line : s.lines) {
    const Fixed top = line.baseline * kOne - line.ascent, under = line.baseline * kOne + line.descent;
    if (top >= areaH || under <= 0) continue;
    bool newLine = true;
    Fixed pen = line.x;
    for (const ShapedGlyph& g : glyphsOf(s, line)) {
      const Fixed x0 = pen, x1 = pen + g.advance64;
      pen = x1;
      // A zero-width glyph on the left edge still counts as inside.
      if (!g.font || x0 >= areaW || x1 < 0 || (x1 == 0 && x0 < 0)) continue;
      const Fixed penX = x0 + g.xOffset64;
      const Fixed penY = line.baseline * kOne - g.yOffset64;
      if (Ink ink = inkOf(*g.font, g.glyph, px); !ink.empty()) {
        over.left = std::max(over.left, std::min(x0, x1) - (penX + ink.left));
        over.right = std::max(over.right, penX + ink.right - std::max(x0, x1));
        over.top = std::max(over.top, top - (penY + ink.top));
        over.bottom = std::max(over.bottom, penY + ink.bottom - under);
      }
      if (newLine || s.runs.back().font != g.font) s.runs.push_back({g.font, s.positions.size(), 0});
      newLine = false;
      s.positions.push_back({g.glyph, clamp32(penX), clamp32(roundPx(penY))});
      ++s.runs.back().count;
    }
  }
  return over;
}

}  // namespace

Dimensions layout(Context& gtx, const Params& p) {
  const Size maxSize{std::max(gtx.constraints.max.w, 0), std::max(gtx.constraints.max.h, 0)};
  const Size minSize{std::clamp(gtx.constraints.min.w, 0, maxSize.w),
                     std::clamp(gtx.constraints.min.h, 0, maxSize.h)};
  const int px = gtx.sp(p.textSize);
  if (px <= 0 || p.shaper == nullptr) {
    // Nothing can be shaped: nothing is painted.
    return {minSize, minSize.h};
  }

  Scratch& s = scratch();
  s.glyphs.clear();
  s.paragraphs.clear();
  s.lines.clear();
  breakIntoLines(s, p, px, maxSize.w, gtx.locale.language);
  gatherLineGlyphs(s);
  const Fixed widest = measureLines(s, p, px);

  // Every line is placed within the larger of the minimum width and the widest line; baselines
  // start at the first line's ascent and follow one another at one line step.
  const Fixed alignWidth = std::max<std::int64_t>(minSize.w, ceilPx(widest)) * kOne;
  const float scale = p.lineHeightScale > 0 ? p.lineHeightScale : 1.2f;
  const int lineSize = p.lineHeight > 0 ? gtx.sp(p.lineHeight) : px;
  const std::int64_t step = lineStep(lineSize, scale);
  const std::int64_t firstBaseline = ceilPx(s.lines.front().ascent);
  std::int64_t right = 0, bottom = 0;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    Line& line = s.lines[i];
    line.x = alignedX(p.alignment, gtx.locale.rightToLeft, alignWidth, line.width);
    line.baseline = firstBaseline + std::int64_t(i) * step;
    right = std::max(right, ceilPx(line.x + std::max<Fixed>(line.width, 0)));
    bottom = std::max(bottom, ceilPx(line.baseline * kOne + line.descent));
  }

  const Overhang over = placeGlyphs(s, px, maxSize);
  if (gtx.ops) {
    OpList& ops = *gtx.ops;
    auto toPx = [](Fixed v) { return float(double(v) / kOne); };
    ops.add(ClipRectOp{{{-toPx(over.left), -toPx(over.top)},
                        {float(maxSize.w) + toPx(over.right), float(maxSize.h) + toPx(over.bottom)}}});
    for (const Run& run : s.runs) {
      ops.addGlyphs(run.font, px, p.color, std::span(s.positions).subspan(run.first, run.count));
    }
    ops.pop();
  }

  const Size size{clampSize(right, minSize.w, maxSize.w), clampSize(bottom, minSize.h, maxSize.h)};
  return {size, clampSize(size.h - firstBaseline, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())};
}

}  // namespace ui::text
