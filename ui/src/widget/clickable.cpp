#include "ui/clickable.h"

#include <chrono>
#include <cmath>
#include <type_traits>
#include <variant>

namespace ui {

namespace {

using namespace std::chrono_literals;

// Presses closer together than this count as one run of presses (a double click and so on).
constexpr Duration kMultiPressGap = 200ms;
// An ended press stays in the history this long, for its ink to fade.
constexpr Duration kHistoryKeep = 1s;

constexpr input::PointerKinds kPointerKinds =
    input::kindBit(input::PointerKind::Press) | input::kindBit(input::PointerKind::Release) |
    input::kindBit(input::PointerKind::Enter) | input::kindBit(input::PointerKind::Leave) |
    input::kindBit(input::PointerKind::Cancel);

bool isActivationKey(input::Key k) { return k == input::Key::Enter || k == input::Key::Space; }

}  // namespace

void Clickable::update(Context& gtx) {
  clicks_.clear();
  wantsFocus_ = false;
  if (gtx.queue) {
    std::span<const input::Event> events = gtx.queue->events(this);
    // Pointer events first, in their order, then the keyboard's.
    for (const input::Event& e : events)
      if (auto* p = std::get_if<input::PointerEvent>(&e)) pointer(*p, gtx.now);
    for (const input::Event& e : events) {
      if (auto* k = std::get_if<input::KeyEvent>(&e)) key(*k);
      if (auto* f = std::get_if<input::FocusEvent>(&e)) focus(*f);
    }
    // The router's word on the focus wins over any event it could not hand over.
    if (focused_ != gtx.queue->focused(this)) focus({gtx.queue->focused(this)});
  }
  std::erase_if(history_, [&](const Press& p) { return p.ended && gtx.now - p.end >= kHistoryKeep; });
}

void Clickable::pointer(const input::PointerEvent& e, Time now) {
  using input::PointerKind;
  const bool primary = e.source == input::Source::Touch || input::has(e.buttons, input::Buttons::Primary);
  switch (e.kind) {
    case PointerKind::Press: {
      if (pressed_ || !primary) break;
      pressed_ = true;
      history_.push_back({{std::floor(e.position.x), std::floor(e.position.y)}, e.time, {}, false, false});
      pressCount_ = pressCount_ > 0 && e.time - lastPress_ < kMultiPressGap ? pressCount_ + 1 : 1;
      lastPress_ = e.time;
      if (e.source == input::Source::Mouse) wantsFocus_ = true;
      break;
    }
    case PointerKind::Release: {
      // A mouse press lasts while the primary button is held.
      if (!pressed_ || (e.source == input::Source::Mouse && primary) || history_.empty()) break;
      pressed_ = false;
      Press& p = history_.back();
      p.ended = true;
      p.end = e.time;
      if (hovered_ || !entered_) {
        clicks_.push_back({e.modifiers, pressCount_});
      } else {
        p.cancelled = true;
      }
      break;
    }
    case PointerKind::Enter:
      hovered_ = true;
      entered_ = true;
      break;
    case PointerKind::Leave:
      hovered_ = false;
      break;
    case PointerKind::Cancel:
      pressed_ = false;
      hovered_ = false;
      entered_ = false;
      // A held press ends here too, so its ink fades out instead of staying for good.
      for (Press& p : history_) {
        p.cancelled = true;
        if (!p.ended) {
          p.ended = true;
          p.end = now;
        }
      }
      break;
    default:
      break;
  }
}

void Clickable::key(const input::KeyEvent& e) {
  if (!focused_ || !isActivationKey(e.key)) return;
  if (e.pressed) {
    keyPressed_ = true;
  } else if (keyPressed_) {
    keyPressed_ = false;
    clicks_.push_back({e.modifiers, 1});
  }
}

void Clickable::focus(const input::FocusEvent& e) {
  focused_ = e.focused;
  if (!focused_) keyPressed_ = false;
}

void Clickable::addInput(Context& gtx, Rect area) const {
  OpList& ops = *gtx.ops;
  ops.add(PointerHandlerOp{this, area, kPointerKinds});
  if (!gtx.queue) return;
  const input::KeySet keys =
      focused_ ? input::keyBit(input::Key::Enter) | input::keyBit(input::Key::Space) : input::KeySet(0);
  ops.add(KeyHandlerOp{this, keys});
  if (wantsFocus_ && !focused_) ops.add(FocusRequestOp{this});
}

}  // namespace ui
