/*
 * Builds the table from one operation list in a single pass: offset, clip and pop operations form
 * a stack of scopes that fixes the offset in force, and input areas and pointer and key handlers
 * recorded under it are stored in window coordinates. Lookups by tag then search the vectors
 * linearly.
 */
#include "input/handler_table.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace ui::input {

namespace {

// Shifts an integer rect by a fractional offset: {{0,0},{10,5}} moved by (2.5,1) gives
// {{2.5,1},{12.5,6}}.
RectF moved(Rect r, PointF by) {
  return {{float(r.min.x) + by.x, float(r.min.y) + by.y}, {float(r.max.x) + by.x, float(r.max.y) + by.y}};
}

}  // namespace

void HandlerTable::take(const OpList& ops) {
  pointers_.clear();
  keys_.clear();
  areas_.clear();
  scopes_.clear();
  focusRequest_ = nullptr;
  invalidate_ = false;

  PointF offset;
  for (const Op& op : ops.ops()) {
    std::visit(
        [&](const auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, OffsetOp>) {
            // Saves the outer offset for the matching pop; nested offsets add up, so (5,0) inside
            // (0,3) gives (5,3).
            scopes_.push_back(offset);
            offset = {offset.x + o.by.x, offset.y + o.by.y};
          } else if constexpr (std::is_same_v<T, ClipRectOp> || std::is_same_v<T, ClipRRectOp>) {
            // A clip moves nothing but still opens a scope, so its pop restores this same offset
            // instead of unwinding an enclosing one.
            scopes_.push_back(offset);
          } else if constexpr (std::is_same_v<T, PopOp>) {
            // A stray pop closes nothing.
            if (!scopes_.empty()) {
              offset = scopes_.back();
              scopes_.pop_back();
            }
          } else if constexpr (std::is_same_v<T, InputAreaOp>) {
            areas_.push_back(moved(o.area, offset));
          } else if constexpr (std::is_same_v<T, PointerHandlerOp>) {
            // The lookup searches what is already stored, so a null or repeated tag is skipped.
            if (o.tag && !pointer(o.tag)) {
              RectF area = moved(o.area, offset);
              pointers_.push_back({o.tag, area, offset, o.kinds});
              areas_.push_back(area);
            }
          } else if constexpr (std::is_same_v<T, KeyHandlerOp>) {
            if (o.tag && !key(o.tag)) keys_.push_back({o.tag, o.keys});
          } else if constexpr (std::is_same_v<T, FocusRequestOp>) {
            focusRequest_ = o.tag;
          } else if constexpr (std::is_same_v<T, InvalidateOp>) {
            invalidate_ = true;
          }
        },
        op);
  }
}

const PointerHandler* HandlerTable::pointer(Tag tag) const {
  auto it = std::ranges::find(pointers_, tag, &PointerHandler::tag);
  return it == pointers_.end() ? nullptr : &*it;
}

const KeyHandler* HandlerTable::key(Tag tag) const {
  auto it = std::ranges::find(keys_, tag, &KeyHandler::tag);
  return it == keys_.end() ? nullptr : &*it;
}

bool HandlerTable::overArea(PointF p) const {
  return std::ranges::any_of(areas_, [p](const RectF& r) { return inside(r, p); });
}

}  // namespace ui::input
