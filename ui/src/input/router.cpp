#include "input/router.h"

#include <algorithm>
#include <vector>

#include "input/handler_table.h"
#include "input/mailbox.h"

// Threads: dispatch() and frame() run on the UI thread; events() and focused() run on the window
// task while a frame is laid out, when the UI thread is blocked waiting for that frame's
// submission. The frame rendezvous orders every access, so the router takes no lock.

namespace ui::input {

namespace {

bool contains(const std::vector<Tag>& tags, Tag t) { return std::ranges::find(tags, t) != tags.end(); }

PointF relative(PointF p, const PointerHandler& h) { return {p.x - h.origin.x, p.y - h.origin.y}; }

}  // namespace

struct Router::Impl {
  HandlerTable table;
  HandlerTable previous;  // the list before, to tell which handlers are new
  Mailbox mail;

  // The remembered pointer: kept from the mouse's first event over an input area.
  struct Pointer {
    bool known = false;
    PointF position;
    Buttons buttons = Buttons::None;
    Modifiers modifiers = Modifiers::None;
    Source source = Source::Mouse;
    Time time{};
    std::vector<Tag> over;       // the handlers it has entered
    std::vector<Tag> pressedOn;  // while a button is held, the only handlers it reaches

    bool held() const { return buttons != Buttons::None; }
  } pointer;
  std::vector<Tag> scratch;

  Tag focus = nullptr;

  PointerEvent event(PointerKind kind, const PointerHandler& h) const {
    return {kind, pointer.source, relative(pointer.position, h), pointer.buttons, pointer.modifiers,
            pointer.time, {}};
  }

  // Hands `kind` to the handler of `tag` when it asks for it.
  bool hand(Tag tag, PointerKind kind) {
    const PointerHandler* h = table.pointer(tag);
    if (!h || !h->wants(kind)) return false;
    mail.post(tag, event(kind, *h));
    return true;
  }

  // Brings the entered handlers up to date with the remembered position: leave for those it no
  // longer is over, enter for those it newly is over. While a button is held only the handlers
  // it was pressed on count.
  bool track() {
    scratch.clear();
    // Topmost (last recorded) first.
    for (auto h = table.pointers().rbegin(); h != table.pointers().rend(); ++h) {
      if (!h->contains(pointer.position)) continue;
      if (pointer.held() && !contains(pointer.pressedOn, h->tag)) continue;
      scratch.push_back(h->tag);
    }
    bool handed = false;
    for (Tag t : pointer.over)
      if (!contains(scratch, t)) handed |= hand(t, PointerKind::Leave);
    for (Tag t : scratch)
      if (!contains(pointer.over, t)) handed |= hand(t, PointerKind::Enter);
    std::swap(pointer.over, scratch);
    return handed;
  }

  void forgetPointer() {
    pointer.known = false;
    pointer.buttons = Buttons::None;
    pointer.over.clear();
    pointer.pressedOn.clear();
  }

  bool cancel(const RawPointer& e) {
    if (!pointer.known) return false;
    pointer.time = e.time;
    bool handed = false;
    for (Tag t : pointer.over) handed |= hand(t, PointerKind::Cancel);
    for (Tag t : pointer.pressedOn)
      if (!contains(pointer.over, t)) handed |= hand(t, PointerKind::Cancel);
    forgetPointer();
    return handed;
  }

  // The pointer went out of the window: the handlers it was over are left and it is forgotten.
  // While a button is held the window keeps the pointer, so only the release counts.
  bool leaveWindow(const RawPointer& e) {
    if (!pointer.known || pointer.held()) return false;
    pointer.position = e.position;
    pointer.time = e.time;
    bool handed = false;
    for (Tag t : pointer.over) handed |= hand(t, PointerKind::Leave);
    forgetPointer();
    return handed;
  }

  bool pointerEvent(const RawPointer& e) {
    if (e.kind == PointerKind::Cancel) return cancel(e);
    if (e.kind == PointerKind::Leave) return leaveWindow(e);
    if (!pointer.known) {
      if (!table.overArea(e.position)) return false;
      forgetPointer();
      pointer.known = true;
    }
    pointer.position = e.position;
    pointer.modifiers = e.modifiers;
    pointer.source = e.source;
    pointer.time = e.time;

    bool handed = false;
    switch (e.kind) {
      case PointerKind::Press: {
        bool wasHeld = pointer.held();
        handed |= track();
        pointer.buttons = e.buttons;
        if (!wasHeld) pointer.pressedOn = pointer.over;
        for (Tag t : pointer.pressedOn) handed |= hand(t, PointerKind::Press);
        break;
      }
      case PointerKind::Release: {
        pointer.buttons = e.buttons;
        for (Tag t : pointer.pressedOn) handed |= hand(t, PointerKind::Release);
        if (!pointer.held()) pointer.pressedOn.clear();
        handed |= track();
        break;
      }
      case PointerKind::Scroll: {
        handed |= track();
        for (Tag t : pointer.over) {
          const PointerHandler* h = table.pointer(t);
          if (!h || !h->wants(PointerKind::Scroll)) continue;
          PointerEvent pe = event(PointerKind::Scroll, *h);
          pe.scroll = e.scroll;
          mail.post(t, pe);
          handed = true;
        }
        break;
      }
      default: {  // a move; a drag while a button is held
        handed |= track();
        PointerKind kind = pointer.held() ? PointerKind::Drag : PointerKind::Move;
        for (Tag t : pointer.over) handed |= hand(t, kind);
        break;
      }
    }
    if (!pointer.held() && !table.overArea(pointer.position)) forgetPointer();
    return handed;
  }

  // Gives the key focus to `to` (nullptr: nobody). True when the focus changed.
  bool moveFocus(Tag to) {
    if (to == focus) return false;
    if (focus) mail.post(focus, FocusEvent{false});
    focus = to;
    if (focus) mail.post(focus, FocusEvent{true});
    return true;
  }

  void tab(bool backwards) {
    const auto& keys = table.keys();
    if (keys.empty()) return;
    auto n = std::ptrdiff_t(keys.size());
    auto it = std::ranges::find(keys, focus, &KeyHandler::tag);
    std::ptrdiff_t at = it == keys.end() ? -1 : it - keys.begin();
    std::ptrdiff_t next = backwards ? (at <= 0 ? n - 1 : at - 1) : (at + 1) % n;
    moveFocus(keys[std::size_t(next)].tag);
  }

  bool keyEvent(const RawKey& e) {
    bool plainOrShift = e.modifiers == Modifiers::None || e.modifiers == Modifiers::Shift;
    if (e.key == Key::Tab && e.pressed && plainOrShift) {
      tab(e.modifiers == Modifiers::Shift);
      return true;  // a focus move counts as handed even when there is nothing to move to
    }
    KeyEvent ke{e.key, e.pressed, e.modifiers};
    if (const KeyHandler* h = table.key(focus); h && h->wants(e.key)) {
      mail.post(h->tag, ke);
      return true;
    }
    const auto& keys = table.keys();
    auto asking = std::ranges::find_if(keys, [&](const KeyHandler& h) { return h.wants(e.key); });
    if (asking != keys.end()) {
      mail.post(asking->tag, ke);
      return true;
    }
    // Nobody asks for it: the list's first key handler takes it.
    if (!keys.empty()) {
      mail.post(keys.front().tag, ke);
      return true;
    }
    return false;
  }

  bool takeList(const OpList& ops) {
    // Whatever the layout just ended did not read is stale now.
    mail.forgetUnread();
    std::swap(previous, table);
    table.take(ops);

    // Handlers that are gone get nothing more; their tags may already point at freed memory.
    std::erase_if(pointer.over, [&](Tag t) { return !table.pointer(t); });
    std::erase_if(pointer.pressedOn, [&](Tag t) { return !table.pointer(t); });
    if (focus && !table.key(focus)) focus = nullptr;
    mail.keepOnly([&](Tag t) { return table.pointer(t) || table.key(t); });

    // What a handler gets on its first appearance makes no redraw due.
    for (const PointerHandler& h : table.pointers())
      if (!previous.pointer(h.tag) && h.wants(PointerKind::Cancel)) {
        PointerEvent cancel;
        cancel.kind = PointerKind::Cancel;
        cancel.time = pointer.time;
        mail.post(h.tag, cancel);
      }
    for (const KeyHandler& h : table.keys())
      if (!previous.key(h.tag)) mail.post(h.tag, FocusEvent{false});

    bool due = table.invalidate();
    if (pointer.known) due |= track();
    if (Tag want = table.focusRequest(); want && table.key(want)) due |= moveFocus(want);
    return due;
  }
};

Router::Router() : impl_(std::make_unique<Impl>()) {}
Router::~Router() = default;

bool Router::dispatch(const RawPointer& e) { return impl_->pointerEvent(e); }
bool Router::dispatch(const RawKey& e) { return impl_->keyEvent(e); }

bool Router::dispatch(const RawFocus& e) {
  // A window that loses the keyboard focus takes it from its widgets too, so no key can stay
  // pressed in a widget while its release goes to another window.
  if (e.focused) return false;
  return impl_->moveFocus(nullptr);
}

bool Router::frame(const OpList& ops) { return impl_->takeList(ops); }

std::span<const Event> Router::events(Tag tag) { return impl_->mail.read(tag); }
bool Router::focused(Tag tag) const { return tag && impl_->focus == tag; }

}  // namespace ui::input
