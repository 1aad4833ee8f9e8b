#pragma once
// The input handlers and input areas of one operation list, in window coordinates.
#include <vector>

#include "ui/input.h"
#include "ui/ops.h"

namespace ui::input {

// Whether `p` lies in the half-open rectangle `r`.
inline bool inside(const RectF& r, PointF p) {
  return p.x >= r.min.x && p.x < r.max.x && p.y >= r.min.y && p.y < r.max.y;
}

struct PointerHandler {
  Tag tag = nullptr;
  RectF area;     // window coordinates
  PointF origin;  // where the handler's own (0, 0) lies in the window
  PointerKinds kinds = 0;

  bool wants(PointerKind k) const { return (kinds & kindBit(k)) != 0; }
  bool contains(PointF p) const { return inside(area, p); }
};

struct KeyHandler {
  Tag tag = nullptr;
  KeySet keys = 0;

  bool wants(Key k) const { return (keys & keyBit(k)) != 0; }
};

class HandlerTable {
 public:
  // Replaces the table with what `ops` registers. Offsets apply to everything recorded inside
  // their scope; a tag registered twice keeps its first registration.
  void take(const OpList& ops);

  const std::vector<PointerHandler>& pointers() const { return pointers_; }
  const std::vector<KeyHandler>& keys() const { return keys_; }
  // The last focus request of the list, if any.
  Tag focusRequest() const { return focusRequest_; }
  bool invalidate() const { return invalidate_; }

  const PointerHandler* pointer(Tag tag) const;
  const KeyHandler* key(Tag tag) const;
  // Whether `p` lies over any input area (a handler's area counts as one).
  bool overArea(PointF p) const;

 private:
  std::vector<PointerHandler> pointers_;
  std::vector<KeyHandler> keys_;
  std::vector<RectF> areas_;
  std::vector<PointF> scopes_;  // the offset in force in each open scope
  Tag focusRequest_ = nullptr;
  bool invalidate_ = false;
};

}  // namespace ui::input
