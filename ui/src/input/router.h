#pragma once
// The input router: hands each input event to the handlers registered by the last submitted list,
// and queues what it hands them for the widgets to read during the next layout.
//
// Used on the UI thread (dispatch, take) and, while the UI thread waits for a frame, on the
// window task (as the frame's input::Queue). The frame rendezvous orders the two.
#include <memory>
#include <span>

#include "ui/input.h"
#include "ui/ops.h"

namespace ui::input {

// Raw input as the platform reports it, in window client coordinates (pixels).
struct RawPointer {
  PointerKind kind = PointerKind::Move;   // Press, Release, Move, Scroll, Cancel, or Leave: the
                                          // pointer left the window with no button held
  Source source = Source::Mouse;
  PointF position;
  Buttons button = Buttons::None;         // the button that was pressed or released
  Buttons buttons = Buttons::None;        // buttons held after the event
  Modifiers modifiers = Modifiers::None;
  Time time;
  PointF scroll;
};

struct RawKey {
  Key key = Key::Unknown;
  bool pressed = true;
  Modifiers modifiers = Modifiers::None;
};

struct RawFocus {
  bool focused = false;  // the window gained or lost the keyboard focus
};

class Router final : public Queue {
 public:
  Router();
  ~Router() override;
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Each returns true when the event was handed to at least one handler of the last submitted
  // list (or otherwise counts as handed): a redraw then falls due.
  bool dispatch(const RawPointer& e);
  bool dispatch(const RawKey& e);
  bool dispatch(const RawFocus& e);

  // Takes the handlers and input areas of a drawn list. Returns true when a redraw falls due:
  // taking them handed a handler an event (enter, leave, focus change), or the list holds an
  // invalidate operation.
  bool frame(const OpList& ops);

  // input::Queue, read by the widgets during layout.
  std::span<const Event> events(Tag tag) override;
  bool focused(Tag tag) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::input
