#pragma once
// The operation list: what one frame draws and which input it asks for, recorded by widgets on
// the window task and read by the renderer and the input router on the UI thread.
//
// Push operations (offset, clip) open a scope that the next Pop closes; a scope left open runs to
// the end of the list. Coordinates are pixels in the space of the enclosing offsets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/geometry.h"
#include "ui/input.h"

namespace ui {

class Font;

struct OffsetOp { PointF by; };
struct ClipRectOp { RectF rect; };
struct ClipRRectOp { RectF rect; float radius = 0; };
struct PopOp {};

// A rectangle with all four corners rounded by `radius` (0: square), filled with one colour.
struct FillRRectOp { RectF rect; float radius = 0; Color color; };
struct FillCircleOp { PointF center; float radius = 0; Color color; };

// One glyph of a run: x in 1/64 pixel, baseline y in whole pixels.
struct GlyphPosition {
  std::uint32_t glyph = 0;
  std::int32_t x64 = 0;
  std::int32_t y = 0;
};

// Glyph outlines of one face and pixel size, filled with one colour. The glyphs are
// OpList::glyphs()[first, first + count).
struct GlyphRunOp {
  const Font* font = nullptr;
  int pixelSize = 0;
  Color color;
  std::uint32_t first = 0, count = 0;
};

// Asks for another frame as soon as possible (an animation is running).
struct InvalidateOp {};

enum class Role : std::uint8_t { None, Button, Label };
// An input area: the rectangle that the following handlers and semantics describe.
struct InputAreaOp { Rect area; Role role = Role::None; bool enabled = true; };
struct PointerHandlerOp { input::Tag tag = nullptr; Rect area; input::PointerKinds kinds = 0; };
struct KeyHandlerOp { input::Tag tag = nullptr; input::KeySet keys = 0; };
// Asks the router to give `tag` the key focus.
struct FocusRequestOp { input::Tag tag = nullptr; };
// The text that describes the current input area; OpList::text()[offset, offset + length).
struct SemanticLabelOp { std::uint32_t offset = 0, length = 0; };

using Op = std::variant<OffsetOp, ClipRectOp, ClipRRectOp, PopOp, FillRRectOp, FillCircleOp,
                        GlyphRunOp, InvalidateOp, InputAreaOp, PointerHandlerOp, KeyHandlerOp,
                        FocusRequestOp, SemanticLabelOp>;

class OpList {
 public:
  // Drops every operation of the previous frame and keeps the storage for reuse.
  void reset() {
    ops_.clear();
    glyphs_.clear();
    text_.clear();
  }

  void add(const Op& op) { ops_.push_back(op); }
  void pop() { ops_.push_back(PopOp{}); }

  // Appends glyphs and records a run over them.
  void addGlyphs(const Font* font, int pixelSize, Color color, std::span<const GlyphPosition> glyphs) {
    GlyphRunOp run{font, pixelSize, color, std::uint32_t(glyphs_.size()), std::uint32_t(glyphs.size())};
    glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
    ops_.push_back(run);
  }

  void addSemanticLabel(std::string_view label) {
    SemanticLabelOp op{std::uint32_t(text_.size()), std::uint32_t(label.size())};
    text_.append(label);
    ops_.push_back(op);
  }

  // For a widget that records content before it knows where the content goes or what lies
  // beneath it: the index of the next operation, replacing a recorded one, and moving the
  // operations [first, last) behind everything recorded after them, in their order.
  std::size_t size() const { return ops_.size(); }
  void replace(std::size_t at, const Op& op) { ops_[at] = op; }
  void moveToEnd(std::size_t first, std::size_t last) {
    std::rotate(ops_.begin() + std::ptrdiff_t(first), ops_.begin() + std::ptrdiff_t(last), ops_.end());
  }

  std::span<const Op> ops() const { return ops_; }
  // A run recorded by hand through add() may name more glyphs than the list holds: clamp it.
  std::span<const GlyphPosition> glyphs(const GlyphRunOp& run) const {
    std::size_t first = std::min<std::size_t>(run.first, glyphs_.size());
    std::size_t count = std::min<std::size_t>(run.count, glyphs_.size() - first);
    return std::span(glyphs_).subspan(first, count);
  }
  std::string_view text(const SemanticLabelOp& op) const {
    return std::string_view(text_).substr(op.offset, op.length);
  }

 private:
  std::vector<Op> ops_;
  std::vector<GlyphPosition> glyphs_;
  std::string text_;
};

}  // namespace ui
