/*
 * Keeps one box per tag, holding the events posted since the last read and the events that read
 * handed out; boxes are found by linear search.
 */
#include "input/mailbox.h"

#include <algorithm>
#include <utility>

namespace ui::input {

void Mailbox::post(Tag tag, const Event& e) {
  auto it = std::ranges::find(boxes_, tag, &Box::tag);
  if (it == boxes_.end()) {
    boxes_.push_back({tag, {}, {}});
    it = boxes_.end() - 1;
  }
  it->pending.push_back(e);
}

std::span<const Event> Mailbox::read(Tag tag) {
  auto it = std::ranges::find(boxes_, tag, &Box::tag);
  // A tag never posted to reads as empty and gets no box.
  if (it == boxes_.end()) return {};
  // Swapping keeps both buffers' storage, so steady frames allocate nothing here.
  std::swap(it->pending, it->taken);
  it->pending.clear();
  return it->taken;
}

void Mailbox::forgetUnread() {
  for (Box& b : boxes_) {
    b.pending.clear();
    b.taken.clear();
  }
}

}  // namespace ui::input
