#pragma once
// The events handed to each handler, kept until its widget reads them during layout.
#include <span>
#include <vector>

#include "ui/input.h"

namespace ui::input {

class Mailbox {
 public:
  void post(Tag tag, const Event& e);
  // What `tag` was handed since it last read; the span lasts until the next call for `tag`
  // or the next forgetUnread().
  std::span<const Event> read(Tag tag);
  // Drops what no widget read during the layout that just ended, so a handler whose widget
  // never reads cannot make its box grow without bound.
  void forgetUnread();
  // Drops the boxes of tags for which `keep` is false.
  template <class Pred>
  void keepOnly(Pred keep) {
    std::erase_if(boxes_, [&](const Box& b) { return !keep(b.tag); });
  }

 private:
  struct Box {
    Tag tag = nullptr;
    std::vector<Event> pending;
    std::vector<Event> taken;
  };
  std::vector<Box> boxes_;
};

}  // namespace ui::input
